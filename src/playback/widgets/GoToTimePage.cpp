#include "playback/widgets/GoToTimePage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace kv::playback {

namespace {
constexpr int kTimeBeyondLengthLine = 260;
}  // namespace

GoToTimePage::GoToTimePage(open_dialogs::DialogHost& host) : host_(host) {
  auto* row = new QHBoxLayout(this);
  struct Field {
    const char* caption;
    const char* name;
    int maximum;
    QSpinBox** spin;
  };
  const Field fields[] = {{"Hour:", "SpinHour", 9, &hours_},
                          {"Minute:", "SpinMinute", 59, &minutes_},
                          {"Second:", "SpinSecond", 59, &seconds_}};
  for (const Field& field : fields) {
    row->addWidget(new QLabel(QLatin1String(field.caption), this));
    auto* spin = new QSpinBox(this);
    spin->setObjectName(QLatin1String(field.name));
    spin->setRange(0, field.maximum);
    row->addWidget(spin);
    *field.spin = spin;
  }
}

bool GoToTimePage::accept() {
  const std::int64_t target =
      std::int64_t(hours_->value()) * 3600 + minutes_->value() * 60 + seconds_->value();
  if (target > duration_) {
    emit informationShown(host_.texts().line(kTimeBeyondLengthLine));
    return false;
  }
  emit timeChosen(target);
  return true;
}

}  // namespace kv::playback
