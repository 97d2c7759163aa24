#include "app/startup/AudioOutputCheck.h"

#include "app/startup/Logging.h"

#include <QMessageBox>

#include <gst/gst.h>

#include <chrono>
#include <future>
#include <thread>

namespace kv::app {

namespace {

int countAudioSinks() {
  g_autoptr(GstDeviceMonitor) monitor = gst_device_monitor_new();
  gst_device_monitor_add_filter(monitor, "Audio/Sink", nullptr);
  if (!gst_device_monitor_start(monitor)) return 0;
  g_autolist(GstDevice) devices = gst_device_monitor_get_devices(monitor);
  gst_device_monitor_stop(monitor);
  return static_cast<int>(g_list_length(devices));
}

}  // namespace

AudioOutputCheck::AudioOutputCheck() : started_(std::chrono::steady_clock::now()) {
  if (!gst_is_initialized()) gst_init(nullptr, nullptr);
  // A provider can block on a sound server that accepts but never answers: the thread is left
  // to finish on its own, and the waiting is bounded.
  auto task = std::make_shared<std::packaged_task<int()>>(countAudioSinks);
  result_ = task->get_future();
  std::thread([task] { (*task)(); }).detach();
}

int AudioOutputCheck::count(int timeoutMs) {
  if (!result_.valid()) return 0;
  if (result_.wait_until(started_ + std::chrono::milliseconds(timeoutMs)) !=
      std::future_status::ready) {
    qCWarning(lcStartup, "audio check: device monitor did not answer within %d ms", timeoutMs);
    return 0;
  }
  return result_.get();
}

void showNoAudioWarning(QWidget* parent) {
  QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kNoAudioCaption),
                  QString::fromLatin1(kNoAudioText), QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("NoAudioWarning"));
  box.exec();
}

}  // namespace kv::app
