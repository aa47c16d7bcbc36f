// The page played offline and kept current: once the title has been drawn (nothing may take the
// network from the module and the page before it), the page's worker (sw.js) is registered, and
// keeps a copy of every file of the game. Each visit asks the server for the worker again; a new
// build comes with a new worker, which waits beside the old one while the game goes on, and the
// page offers "A new version is ready": the player's Reload lets the new worker take over and
// loads the page again from its copy. Offline, the old copy plays.
(function() {
  "use strict";
  var page = window.plimo;
  // A page that cannot run the game (page.js said why) has nothing here to do.
  if (!window.Module) return;
  if (!("serviceWorker" in navigator) || page.headless) return;
  var offer = document.getElementById("update");
  var reload = document.getElementById("update-reload");
  var waiting = null;

  function offerUpdate(worker) {
    waiting = worker;
    offer.hidden = false;
    page.updateOffered = true;
  }

  reload.addEventListener("click", function() {
    if (!waiting) return;
    reload.disabled = true;
    navigator.serviceWorker.addEventListener("controllerchange", function() {
      location.reload();
    });
    waiting.postMessage("take over");
  });

  function register() {
    navigator.serviceWorker.register("sw.js").then(function(registration) {
      page.worker = registration;
      // A worker of a new build that came while the page was closed is waiting already.
      if (registration.waiting && navigator.serviceWorker.controller) {
        offerUpdate(registration.waiting);
      }
      registration.addEventListener("updatefound", function() {
        var worker = registration.installing;
        worker.addEventListener("statechange", function() {
          // The first worker of all has no page to take over from: nothing to offer.
          if (worker.state === "installed" && navigator.serviceWorker.controller) {
            offerUpdate(worker);
          }
        });
      });
    }).catch(function(e) {
      console.warn("plimo: the page cannot be kept for playing offline: " + e);
    });
  }

  if (Module.plimoFirstPicture) register();
  else window.addEventListener("plimo-first-picture", register, {once: true});
})();
