// The window module's entry: the window host and the terminal's sound card as the program calls
// them through the table it finds here.
#include "hosts/window/window_module.h"

#include "hosts/common/steady_ns.h"

namespace pc {
namespace {

bool OpenSoundCard(int volume_percent, std::function<void()> became_silent, SoundCardTones& tones,
                   std::string& error) {
  std::shared_ptr<SpeakerAudio> audio =
      SpeakerAudio::Open(volume_percent, std::move(became_silent), error);
  if (!audio) return false;
  tones.change = [audio](int64_t wall_ns, uint16_t freq_hz) { audio->Change(wall_ns, freq_hz); };
  tones.rest = [audio](int64_t now_ns) {
    audio->PauseIfSilent(now_ns);
    audio->CloseIfIdle(now_ns);
    return audio->CloseAtNs();
  };
  return true;
}

constexpr WindowModule kModule{ZIRKOPAN_MODULE_BUILD, &MakeWindowHost, &OpenSoundCard};

}  // namespace
}  // namespace pc

extern "C" __attribute__((visibility("default"))) const pc::WindowModule* zirkopan_window_module() {
  return &pc::kModule;
}
