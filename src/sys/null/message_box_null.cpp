// Native message boxes: there is nobody to ask, so the text goes to standard error and every
// question is answered with its refusing button.
#include <cstdio>
#include <cstdlib>

#include "sys/message_box.h"

namespace sys {
namespace {

class ConsoleMessageBoxes : public MessageBoxes {
 public:
  MessageAnswer ask(WindowHandle, const char* text, const char* caption,
                    MessageButtons buttons) override {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    switch (buttons) {
      case MessageButtons::OkCancel:
        return MessageAnswer::Cancel;
      case MessageButtons::YesNo:
        return MessageAnswer::No;
      case MessageButtons::Ok:
        break;
    }
    return MessageAnswer::Ok;
  }
  void stopWithMessage(const char* text, const char* caption) override {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::exit(0);
  }
};

}  // namespace

template <>
MessageBoxes& platform<MessageBoxes>() {
  static ConsoleMessageBoxes instance;
  return instance;
}

}  // namespace sys
