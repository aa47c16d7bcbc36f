// Message boxes of the system (MessageBoxA).
#include <windows.h>

#include <cstdlib>

#include "sys/message_box.h"

namespace sys {
namespace {

// Shows modal system boxes and translates the button pressed into a MessageAnswer. ask blocks
// until the box is answered and then returns to its caller, while stopWithMessage ends the process
// once its box is closed.
class Win32MessageBoxes : public MessageBoxes {
 public:
  MessageAnswer ask(WindowHandle owner, const char* text, const char* caption,
                    MessageButtons buttons) override {
    const UINT style = buttons == MessageButtons::OkCancel ? MB_OKCANCEL
                       : buttons == MessageButtons::YesNo  ? MB_YESNO
                                                           : MB_OK;
    switch (MessageBoxA(static_cast<HWND>(owner), text, caption, style)) {
      case IDOK:
        return MessageAnswer::Ok;
      case IDYES:
        return MessageAnswer::Yes;
      case IDNO:
        return MessageAnswer::No;
      default:
        break;
    }
    // Reached on Cancel and also when the box could not be shown (MessageBoxA gives 0), so a
    // failure counts as the refusing answer: No for YesNo, otherwise Cancel.
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
  }

  void stopWithMessage(const char* text, const char* caption) override {
    MessageBoxA(nullptr, text, caption, MB_OK);
    std::exit(0);
  }
};

}  // namespace

template <>
MessageBoxes& platform<MessageBoxes>() {
  static Win32MessageBoxes instance;
  return instance;
}

}  // namespace sys
