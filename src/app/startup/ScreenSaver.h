#pragma once
// Keeps the desktop's screen saver off while the player wants it off.
//
// The desktop's org.freedesktop.ScreenSaver service is asked first (Inhibit / UnInhibit on the
// session bus; the cookie it hands out is kept until the inhibition is lifted). Without that
// service, on X11 the X server's screen saver is suspended through the XScreenSaver extension.
// With neither, nothing happens and that is logged once.

#include <QObject>
#include <QString>

namespace kv::app {

class ScreenSaver : public QObject {
  Q_OBJECT
 public:
  enum class Method { None, DBus, X11 };

  explicit ScreenSaver(QObject* parent = nullptr);
  ~ScreenSaver() override;  // lifts an inhibition still in force

  // true: keep the screen saver off; false: let it run again. Repeating a state does nothing.
  void setInhibited(bool inhibited);
  bool isInhibited() const { return inhibited_; }
  // How the current inhibition is held (None while not inhibited).
  Method method() const { return method_; }
  // The service's cookie while inhibited through D-Bus.
  uint cookie() const { return cookie_; }

  static constexpr char kService[] = "org.freedesktop.ScreenSaver";
  static constexpr char kPath[] = "/org/freedesktop/ScreenSaver";
  static constexpr char kApplicationName[] = "KorvaneDVD Orlith";
  static constexpr char kReason[] = "Playing media";

 private:
  bool inhibitOverDBus();
  void uninhibitOverDBus();

  bool inhibited_ = false;
  Method method_ = Method::None;
  uint cookie_ = 0;
  bool reportedUnavailable_ = false;
};

}  // namespace kv::app
