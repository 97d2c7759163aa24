#include "audio/output/SystemMixer.h"

#include <QMetaObject>
#include <QPointer>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace kv::audio {

namespace {
// The output the player's streams play to: PULSE_SINK where the session names one (libpulse
// sends new streams there), else the server's default, whichever it is at each request.
std::string outputSink() {
  const QByteArray named = qgetenv("PULSE_SINK");
  return named.isEmpty() ? std::string("@DEFAULT_SINK@") : named.toStdString();
}
}  // namespace

// libpulse's side: its main loop thread, the context, and what the player wants of the sink.
// Everything here is touched under the main loop's lock.
struct SystemMixer::Pulse {
  pa_threaded_mainloop* loop = nullptr;
  pa_context* context = nullptr;
  QPointer<SystemMixer> owner;
  bool ready = false;
  pa_channel_map map{};  // of the default sink, from its last report
  bool haveMap = false;
  int wantedPercent = -1;  // -1: leave the volume as it is
  std::optional<bool> wantedMute;
  int balance = 0;
  bool balancePending = false;  // a balance waiting for the first volume report
  std::string sink = outputSink();

  void post(auto call) {
    if (owner) QMetaObject::invokeMethod(owner.data(), call, Qt::QueuedConnection);
  }

  static void onState(pa_context* c, void* self) {
    auto* p = static_cast<Pulse*>(self);
    const pa_context_state_t state = pa_context_get_state(c);
    if (state == PA_CONTEXT_READY) {
      p->ready = true;
      pa_context_set_subscribe_callback(c, &Pulse::onEvent, p);
      pa_operation_unref(pa_context_subscribe(
          c, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER),
          nullptr, nullptr));
      p->query();
      p->post([o = p->owner] {
        if (o) o->onServerState(true);
      });
    } else if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) {
      p->ready = false;
      p->post([o = p->owner] {
        if (o) o->onServerState(false);
      });
    }
  }

  static void onEvent(pa_context*, pa_subscription_event_type_t, uint32_t, void* self) {
    // A sink changed, or the server's default sink did: read the default output again.
    static_cast<Pulse*>(self)->query();
  }

  void query() {
    if (!ready) return;
    if (pa_operation* op =
            pa_context_get_sink_info_by_name(context, sink.c_str(), &Pulse::onSink, this))
      pa_operation_unref(op);
  }

  static void onSink(pa_context*, const pa_sink_info* info, int eol, void* self) {
    auto* p = static_cast<Pulse*>(self);
    if (eol != 0 || !info) return;
    p->map = info->channel_map;
    p->haveMap = true;
    const pa_volume_t top = pa_cvolume_max(&info->volume);
    const int percent = int(std::lround(double(top) * 100.0 / PA_VOLUME_NORM));
    const bool muted = info->mute != 0;
    if (p->balancePending) {
      // The stored balance rides on the volume as it is.
      p->balancePending = false;
      p->wantedPercent = std::min(percent, 100);
      p->push();
      return;
    }
    p->post([o = p->owner, percent, muted] {
      if (o) o->onSinkInfo(percent, muted);
    });
  }

  // Sends what the player wants: the volume with the balance spread over the channels.
  void push() {
    if (!ready) return;
    if (wantedPercent >= 0 && haveMap) {
      pa_cvolume cv;
      pa_cvolume_set(&cv, map.channels,
                     pa_volume_t(std::lround(wantedPercent / 100.0 * PA_VOLUME_NORM)));
      if (balance != 0 && pa_channel_map_can_balance(&map))
        pa_cvolume_set_balance(&cv, &map, balance / 100.0f);
      if (pa_operation* op =
              pa_context_set_sink_volume_by_name(context, sink.c_str(), &cv, nullptr, nullptr))
        pa_operation_unref(op);
      wantedPercent = -1;
    }
    if (wantedMute) {
      if (pa_operation* op = pa_context_set_sink_mute_by_name(context, sink.c_str(), *wantedMute,
                                                              nullptr, nullptr))
        pa_operation_unref(op);
      wantedMute.reset();
    }
  }
};

SystemMixer::SystemMixer(QObject* parent) : QObject(parent) {}

SystemMixer::~SystemMixer() {
  if (!pulse_) return;
  // Callbacks run under the loop's lock: none sees the owner once it is cleared here.
  pa_threaded_mainloop_lock(pulse_->loop);
  pulse_->owner = nullptr;
  if (pulse_->context) {
    pa_context_set_state_callback(pulse_->context, nullptr, nullptr);
    pa_context_set_subscribe_callback(pulse_->context, nullptr, nullptr);
    pa_context_disconnect(pulse_->context);
    pa_context_unref(pulse_->context);
  }
  pa_threaded_mainloop_unlock(pulse_->loop);
  pa_threaded_mainloop_stop(pulse_->loop);
  pa_threaded_mainloop_free(pulse_->loop);
}

bool SystemMixer::connectToServer(const QString& applicationName) {
  if (pulse_) return true;
  auto pulse = std::make_unique<Pulse>();
  pulse->owner = this;
  pulse->loop = pa_threaded_mainloop_new();
  if (!pulse->loop) return false;
  const QByteArray name = applicationName.toUtf8();
  pulse->context = pa_context_new(pa_threaded_mainloop_get_api(pulse->loop), name.constData());
  if (!pulse->context) {
    pa_threaded_mainloop_free(pulse->loop);
    return false;
  }
  pa_context_set_state_callback(pulse->context, &Pulse::onState, pulse.get());
  // No autospawn: a player must not start a sound server behind the user's back.
  if (pa_context_connect(pulse->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
      pa_threaded_mainloop_start(pulse->loop) < 0) {
    pa_context_unref(pulse->context);
    pa_threaded_mainloop_free(pulse->loop);
    return false;
  }
  pulse_ = std::move(pulse);
  return true;
}

void SystemMixer::setVolume(int percent) {
  if (!pulse_ || percent < 0 || percent > 100) return;
  pa_threaded_mainloop_lock(pulse_->loop);
  pulse_->wantedPercent = percent;
  pulse_->push();
  pa_threaded_mainloop_unlock(pulse_->loop);
}

void SystemMixer::setMute(bool muted) {
  if (!pulse_) return;
  pa_threaded_mainloop_lock(pulse_->loop);
  pulse_->wantedMute = muted;
  pulse_->push();
  pa_threaded_mainloop_unlock(pulse_->loop);
}

void SystemMixer::setBalance(int balance, int percent) {
  if (!pulse_) return;
  pa_threaded_mainloop_lock(pulse_->loop);
  pulse_->balance = std::clamp(balance, -100, 100);
  if (percent >= 0 && percent <= 100) {
    pulse_->wantedPercent = percent;
  } else if (pulse_->balance != 0) {
    // It rides on the output's volume as the next report gives it.
    pulse_->balancePending = true;
    pulse_->query();
  }
  pulse_->push();
  pa_threaded_mainloop_unlock(pulse_->loop);
}

void SystemMixer::onServerState(bool ready) {
  if (ready == available_) return;
  available_ = ready;
  emit availabilityChanged(ready);
}

void SystemMixer::onSinkInfo(int percent, bool muted) {
  // The first report also brings the channel map a wanted volume waited for; such a report
  // is already old, and the change it sends comes back in a report of its own.
  bool waited = false;
  if (pulse_) {
    pa_threaded_mainloop_lock(pulse_->loop);
    waited = pulse_->wantedPercent >= 0 || pulse_->wantedMute.has_value();
    pulse_->push();
    pa_threaded_mainloop_unlock(pulse_->loop);
  }
  if (waited) return;
  if (percent == volume_ && muted == muted_) return;
  volume_ = percent;
  muted_ = muted;
  emit changed(percent, muted);
}

}  // namespace kv::audio
