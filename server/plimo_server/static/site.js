// The site's one script: offers "find me" on the standings to a browser that has logged in on
// the member page (its plimo_member cookie says so; the session itself is out of a script's
// reach). The page stays the same for everyone, so the server and the proxy may cache it.
(function () {
  "use strict";
  if (/(?:^|;\s*)plimo_member=1(?:;|$)/.test(document.cookie)) {
    var link = document.getElementById("find-me");
    if (link) link.hidden = false;
  }
})();
