// The MIDI stream on the Windows multimedia stream functions.
#include <windows.h>

#include <mmsystem.h>

#include "sys/midi_stream.h"

namespace sys {
namespace {

class Win32MidiStream : public MidiStream {
 public:
  ~Win32MidiStream() override {
    if (handle_) {
      midiStreamStop(handle_);
      close();
    }
  }

  bool open(MidiCallback callback, void* instance) override {
    close();
    callback_ = callback;
    instance_ = instance;
    UINT device = MIDI_MAPPER;
    // A failed open may still write into the handle it was given; only a success is kept.
    HMIDISTRM opened = nullptr;
    // The callback travels as a number; taking it as the SDK's callback type first makes a
    // procedure without CALLBACK fail to compile in the 32-bit build.
    const LPMIDICALLBACK systemCallback = &Win32MidiStream::proc;
    if (midiStreamOpen(&opened, &device, 1, reinterpret_cast<DWORD_PTR>(systemCallback),
                       reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION) != MMSYSERR_NOERROR)
      return false;
    handle_ = opened;
    return true;
  }

  bool setTimeDivision(uint32_t division) override {
    if (!handle_) return false;
    MIDIPROPTIMEDIV property;
    property.cbStruct = sizeof property;
    property.dwTimeDiv = division;
    return midiStreamProperty(handle_, reinterpret_cast<LPBYTE>(&property),
                              MIDIPROP_SET | MIDIPROP_TIMEDIV) == MMSYSERR_NOERROR;
  }

  bool prepare(MidiBlock& block) override {
    if (!handle_ || block.system) return false;
    auto* header = new MIDIHDR{};
    header->lpData = reinterpret_cast<LPSTR>(const_cast<MidiEvent*>(block.data));
    header->dwBufferLength = block.bufferLength;
    header->dwBytesRecorded = block.bytesRecorded;
    if (midiOutPrepareHeader(reinterpret_cast<HMIDIOUT>(handle_), header, sizeof(MIDIHDR)) !=
        MMSYSERR_NOERROR) {
      delete header;
      return false;
    }
    block.system = header;
    return true;
  }

  bool queue(MidiBlock& block) override {
    if (!handle_ || !block.system) return false;
    return midiStreamOut(handle_, static_cast<MIDIHDR*>(block.system), sizeof(MIDIHDR)) ==
           MMSYSERR_NOERROR;
  }

  void restart() override {
    if (handle_) midiStreamRestart(handle_);
  }

  void stop() override {
    if (handle_) midiStreamStop(handle_);
  }

  void unprepare(MidiBlock& block) override {
    if (!handle_ || !block.system) return;
    auto* header = static_cast<MIDIHDR*>(block.system);
    // A header the system still holds must outlive it: it is kept rather than freed.
    if (midiOutUnprepareHeader(reinterpret_cast<HMIDIOUT>(handle_), header, sizeof(MIDIHDR)) !=
        MMSYSERR_NOERROR)
      return;
    delete header;
    block.system = nullptr;
  }

  void close() override {
    if (!handle_) return;
    midiStreamClose(handle_);
    handle_ = nullptr;
  }

  bool isOpen() const override { return handle_ != nullptr; }

 private:
  static void CALLBACK proc(HDRVR, UINT message, DWORD_PTR instance, DWORD_PTR, DWORD_PTR) {
    auto* stream = reinterpret_cast<Win32MidiStream*>(instance);
    if (stream->callback_) stream->callback_(stream->instance_, message);
  }

  HMIDISTRM handle_ = nullptr;
  MidiCallback callback_ = nullptr;
  void* instance_ = nullptr;
};

}  // namespace

template <>
std::unique_ptr<MidiStream> makePlatform<MidiStream>() {
  return std::make_unique<Win32MidiStream>();
}

}  // namespace sys
