/*
 * Builds the audio-effects panel as a scrolling column of Qt controls. Each factory records its
 * widget in an array indexed by its Slider, Combo or Switch value, and wires the user's action to
 * the model followed by showModel. Captions are kept as widget and language-line pairs in
 * lineTexts_ and filled only when applyTexts runs, which also refills the lists from consecutive
 * language lines. showModel copies the model's values and visibility into the sliders, combos and
 * switches with their signals blocked, so the copy never feeds back into the model. An event
 * filter on the sliders sends unfocused wheel turns to the page's scroll bar and reports mouse
 * press and release to the model.
 */
#include "audio/widgets/AudioEffectsPage.h"

#include "lang/LanguagePack.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kv::audio {

namespace {

// The language lines each list takes its entries from: first line, count.
struct ComboLines {
  Combo combo;
  int first;
  int count;
};
// clang-format off
constexpr ComboLines kComboLines[] = {
  {Combo::SpeakerMode,       97,  9},
  {Combo::SubPage,           189, 4},
  {Combo::PreampEnvironment, 195, 3},
  {Combo::EqualizerPreset,   76,  20},
  {Combo::EnvironmentReverb, 218, 30},
};
// The captions of the sliders and switches.
struct ControlLine {
  // Stored as int so one struct serves both enums; sliderLine and makeSwitch compare it against
  // int(s).
  int control;  // a Slider or Switch
  int line;
};
// A slider missing here (the equaliser bands, Space) has no caption: sliderLine returns -1 for it.
constexpr ControlLine kSliderLines[] = {
  {int(Slider::Surround), 183}, {int(Slider::Treble), 184}, {int(Slider::Bass), 185},
  {int(Slider::Delay), 186},    {int(Slider::Balance), 187}, {int(Slider::Preamp), 198},
  {int(Slider::EchoFeedback), 206}, {int(Slider::EchoLeft), 207}, {int(Slider::EchoRight), 208},
  {int(Slider::Pitch), 205},    {int(Slider::WideningSurround), 213},
  {int(Slider::WideningHighCorner), 214}, {int(Slider::WideningLowCorner), 215},
};
// makeSwitch adds one lineTexts_ entry for each row whose control matches the switch.
constexpr ControlLine kSwitchLines[] = {
  {int(Switch::Equalizer), 199}, {int(Switch::Echo), 209}, {int(Switch::EchoSync), 210},
  {int(Switch::Pitch), 211}, {int(Switch::BandpassWidening), 212}, {int(Switch::Space), 216},
  {int(Switch::Environment), 217},
};
// The band sliders' hints, lowest band first.
constexpr const char* kBandHints[] = {"60", "170", "310", "600", "1K", "3K", "6K", "12K", "14K",
                                      "16K"};
// The channel buttons: objectName, Tag, caption line, the menu item they run.
struct ChannelButton {
  const char* name;
  int tag;
  int line;
  const char* control;
};
// Row order matters: showChannelMix presses index 0 for Normal, 1 for LeftMix and 2 for RightMix.
constexpr ChannelButton kChannelButtons[] = {
  {"spSkinButton22", 1, 201, "NormalOutput1"},
  {"spSkinButton24", 2, 202, "MixesLeftChannel1"},
  {"spSkinButton25", 3, 203, "MixesRightChannel1"},
};
// clang-format on

QString nameOf(std::string_view name) {
  // The explicit length is passed because a string_view need not end in a null character.
  return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Linear search of kSliderLines; -1 tells addSliderRow to add the slider without a caption.
int sliderLine(Slider s) {
  for (const ControlLine& c : kSliderLines)
    if (c.control == int(s)) return c.line;
  return -1;
}

}  // namespace

// Builds the whole widget tree once; sliders take their range and value from the model here, but
// captions and list entries stay empty until applyTexts runs.
AudioEffectsPage::AudioEffectsPage(AudioEffectsModel& model,
                                   std::function<void(const QString&)> runControl, QWidget* parent)
    : QWidget(parent), model_(model), runControl_(std::move(runControl)) {
  setObjectName(QStringLiteral("AudioEffectsPage"));
  // Kept in scroll_ so eventFilter can forward wheel turns to its vertical bar.
  auto* scroll = new QScrollArea(this);
  scroll_ = scroll;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // With no horizontal scrolling, the controls' Ignored horizontal size policies make them shrink
  // to the panel's width.
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
  auto* body = new QWidget(scroll);
  scroll->setWidget(body);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(3);

  // The caption goes into sliderLabels_ so that showModel can hide it together with its slider.
  auto addSliderRow = [&](QVBoxLayout* into, Slider s) {
    if (const int line = sliderLine(s); line >= 0) {
      sliderLabels_[std::size_t(s)] = makeLabel(line);
      into->addWidget(sliderLabels_[std::size_t(s)]);
    }
    into->addWidget(makeSlider(s, Qt::Horizontal));
  };

  // Above the sub-pages.
  column->addWidget(makeLabel(96));
  column->addWidget(makeCombo(Combo::SpeakerMode));
  for (Slider s : {Slider::Surround, Slider::Treble, Slider::Bass, Slider::Delay, Slider::Balance})
    addSliderRow(column, s);
  reset_ = new QPushButton(body);
  reset_->setObjectName(QStringLiteral("spSkinButton1"));
  reset_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  lineTexts_.emplace_back(reset_, 188);
  // The model restores the slider values, and showModel then moves the sliders to them.
  connect(reset_, &QPushButton::clicked, this, [this] {
    model_.resetAudioSliders();
    showModel();
  });
  column->addWidget(reset_);
  // Its fixed text is not a language line, so applyTexts leaves it alone; the feature wires it
  // through passthroughBox().
  passthrough_ = new QCheckBox(body);
  passthrough_->setObjectName(QStringLiteral("PassthroughCheck"));
  passthrough_->setText(QStringLiteral("Passthrough"));
  passthrough_->setToolTip(
      QStringLiteral("AC-3 and DTS go undecoded to a digital output that takes them"));
  column->addWidget(passthrough_);
  column->addWidget(makeCombo(Combo::SubPage));

  // Page indices follow the order of the newPage calls below (0 to 3), which is what subPageShown
  // selects by.
  subPages_ = new QStackedWidget(body);
  subPages_->setObjectName(QStringLiteral("spSkinNotebook2"));
  column->addWidget(subPages_);
  auto newPage = [this] {
    auto* page = new QWidget(subPages_);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    subPages_->addWidget(page);
    return layout;
  };

  // 0: equaliser and DSP effects.
  QVBoxLayout* eq = newPage();
  eq->addWidget(makeLabel(194));
  eq->addWidget(makeCombo(Combo::PreampEnvironment));
  addSliderRow(eq, Slider::Preamp);
  eq->addWidget(makeLabel(75));
  eq->addWidget(makeCombo(Combo::EqualizerPreset));
  eq->addWidget(makeSwitch(Switch::Equalizer));
  auto* bands = new QHBoxLayout;
  bands->setSpacing(0);
  // Bands are reached as EqBand1 + k, so the ten band values must be consecutive, with one
  // kBandHints entry for each k.
  for (int k = 0; k < 10; ++k) {
    QSlider* band = makeSlider(Slider(int(Slider::EqBand1) + k), Qt::Vertical);
    band->setToolTip(QLatin1String(kBandHints[k]));
    band->setMinimumHeight(110);
    bands->addWidget(band);
  }
  eq->addLayout(bands);
  eq->addStretch();

  // 1: echo and pitch.
  QVBoxLayout* echo = newPage();
  echo->addWidget(makeLabel(200));
  auto* channels = new QVBoxLayout;
  for (std::size_t i = 0; i < std::size(kChannelButtons); ++i) {
    const ChannelButton& b = kChannelButtons[i];
    // Parented to body here; addLayout later moves the buttons onto the echo page, so they share a
    // parent there and their auto-exclusive grouping applies.
    auto* button = new QPushButton(body);
    button->setObjectName(QLatin1String(b.name));
    button->setProperty("Tag", b.tag);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lineTexts_.emplace_back(button, b.line);
    // A click runs the named menu item through the command registry rather than changing the
    // model.
    connect(button, &QPushButton::clicked, this,
            [this, control = QLatin1String(b.control)] { runControl_(control); });
    channelButtons_[i] = button;
    channels->addWidget(button);
  }
  echo->addLayout(channels);
  echo->addWidget(makeLabel(204));
  echo->addWidget(makeSwitch(Switch::Echo));
  echo->addWidget(makeSwitch(Switch::EchoSync));
  for (Slider s : {Slider::EchoFeedback, Slider::EchoLeft, Slider::EchoRight})
    addSliderRow(echo, s);
  echo->addWidget(makeSwitch(Switch::Pitch));
  addSliderRow(echo, Slider::Pitch);
  echo->addStretch();

  // 2: band-pass widening.
  QVBoxLayout* srs = newPage();
  srs->addWidget(makeSwitch(Switch::BandpassWidening));
  for (Slider s : {Slider::WideningSurround, Slider::WideningHighCorner, Slider::WideningLowCorner})
    addSliderRow(srs, s);
  srs->addStretch();

  // 3: virtual space and environment.
  QVBoxLayout* space = newPage();
  space->addWidget(makeSwitch(Switch::Space));
  space->addWidget(makeSlider(Slider::Space, Qt::Horizontal));
  space->addWidget(makeSwitch(Switch::Environment));
  space->addWidget(makeCombo(Combo::EnvironmentReverb));
  space->addStretch();
  column->addStretch();

  // An index outside the stack's pages is ignored.
  connect(&model_, &AudioEffectsModel::subPageShown, subPages_, [this](int index) {
    if (index >= 0 && index < subPages_->count()) subPages_->setCurrentIndex(index);
  });
  // Choices made elsewhere (the preset and speaker-mode menus) show here too.
  connect(&model_, &AudioEffectsModel::presetMarked, this, [this] { showModel(); });
  connect(&model_, &AudioEffectsModel::speakerModeMarked, this, [this] { showModel(); });
  showChannelMix(model_.channelMix());
}

// The label stays empty until applyTexts sets the text of its language line.
QLabel* AudioEffectsPage::makeLabel(int line) {
  auto* label = new QLabel(this);
  label->setWordWrap(true);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  lineTexts_.emplace_back(label, line);
  return label;
}

QSlider* AudioEffectsPage::makeSlider(Slider s, Qt::Orientation orientation) {
  auto* slider = new QSlider(orientation, this);
  if (orientation == Qt::Horizontal)
    slider->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  slider->setObjectName(nameOf(kv::audio::objectName(s)));
  const SliderState& state = model_.slider(s);
  slider->setRange(state.min, state.max);
  slider->setValue(state.value);
  // Keyboard and wheel steps of about a hundredth of the range.
  slider->setSingleStep(std::max(1, (state.max - state.min) / 100));
  slider->setPageStep(std::max(1, (state.max - state.min) / 10));
  slider->setFocusPolicy(Qt::StrongFocus);
  // The page filters each slider's wheel and mouse events; see eventFilter.
  slider->installEventFilter(this);
  connect(slider, &QSlider::valueChanged, this, [this, s](int value) {
    // Ignores changes made while showModel is copying the model into the controls.
    if (showing_) return;
    model_.setSlider(s, value);
    showModel();
  });
  sliders_[std::size_t(s)] = slider;
  return slider;
}

QComboBox* AudioEffectsPage::makeCombo(Combo c) {
  auto* combo = new QComboBox(this);
  combo->setObjectName(nameOf(kv::audio::objectName(c)));
  // The panel is narrow: long entries are cut in the box, not the page widened.
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo->setMinimumContentsLength(6);
  combo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // activated fires only on the user's choice, not when showModel sets the index, so it cannot
  // loop back into the model.
  connect(combo, &QComboBox::activated, this, [this, c](int index) {
    model_.setCombo(c, index);
    showModel();
  });
  combos_[std::size_t(c)] = combo;
  return combo;
}

QCheckBox* AudioEffectsPage::makeSwitch(Switch s) {
  auto* box = new QCheckBox(this);
  box->setObjectName(nameOf(kv::audio::objectName(s)));
  box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  for (const ControlLine& c : kSwitchLines)
    if (c.control == int(s)) lineTexts_.emplace_back(box, c.line);
  // clicked, unlike toggled, is not sent by setChecked, so showModel's updates never reach the
  // model.
  connect(box, &QCheckBox::clicked, this, [this, s](bool on) {
    model_.setSwitch(s, on);
    showModel();
  });
  switches_[std::size_t(s)] = box;
  return box;
}

bool AudioEffectsPage::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  // The wheel scrolls the page; a slider takes it only once it has the focus (clicked or
  // tabbed to), so scrolling past a slider does not move it.
  if (type == QEvent::Wheel) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // A slider with focus keeps the wheel; otherwise the event goes to the scroll bar and
    // returning true keeps the slider from seeing it.
    if (widget && !widget->hasFocus() && scroll_) {
      QCoreApplication::sendEvent(scroll_->verticalScrollBar(), event);
      return true;
    }
  }
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
    // Finds which slider the event belongs to; the index is its Slider value.
    for (std::size_t i = 0; i < sliders_.size(); ++i) {
      if (sliders_[i] != watched) continue;
      if (type == QEvent::MouseButtonPress) {
        model_.sliderMouseDown(Slider(i));
      } else {
        // The release comes after the last move: the model stores what was dragged.
        model_.sliderMouseUp(Slider(i));
        showModel();
      }
      break;
    }
  }
  // Press and release still go on to the slider, so dragging works as usual.
  return QWidget::eventFilter(watched, event);
}

void AudioEffectsPage::applyTexts(const lang::LanguagePack& pack) {
  for (const auto& [widget, line] : lineTexts_) {
    const QString text = pack.line(line);
    // QLabel is tried first; push buttons and check boxes both take the QAbstractButton branch.
    if (auto* label = qobject_cast<QLabel*>(widget))
      label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
      button->setText(text);
  }
  for (const ComboLines& c : kComboLines) {
    QComboBox* combo = combos_[std::size_t(c.combo)];
    // Blocks the list's signals while it is emptied and refilled; showModel below then restores
    // the model's index, which is how a list keeps its choice across a language switch.
    const QSignalBlocker block(combo);
    combo->clear();
    for (int i = 0; i < c.count; ++i) combo->addItem(pack.line(c.first + i));
  }
  showModel();
}

void AudioEffectsPage::showModel() {
  showing_ = true;
  for (std::size_t i = 0; i < sliders_.size(); ++i) {
    QSlider* slider = sliders_[i];
    // Slider slots that makeSlider never filled stay null and are skipped.
    if (!slider) continue;
    const SliderState& state = model_.slider(Slider(i));
    const QSignalBlocker block(slider);
    // A slider the user is dragging keeps its position; the model receives it on release.
    if (!slider->isSliderDown()) slider->setValue(state.value);
    slider->setVisible(state.visible);
    if (QLabel* caption = sliderLabels_[i]) caption->setVisible(state.visible);
  }
  for (std::size_t i = 0; i < combos_.size(); ++i) {
    QComboBox* combo = combos_[i];
    const ComboState& state = model_.combo(Combo(i));
    const QSignalBlocker block(combo);
    // An index past the list's entries, for example while the list is still empty, shows no choice
    // (-1).
    combo->setCurrentIndex(state.index < combo->count() ? state.index : -1);
    combo->setVisible(state.visible);
  }
  for (std::size_t i = 0; i < switches_.size(); ++i) {
    QCheckBox* box = switches_[i];
    const SwitchState& state = model_.switchState(Switch(i));
    const QSignalBlocker block(box);
    box->setChecked(state.on);
    box->setVisible(state.visible);
  }
  showing_ = false;
}

void AudioEffectsPage::showChannelMix(ChannelMix mix) {
  // LeftMix gives 1, so the second button is down; any mix other than LeftMix or RightMix gives
  // the first.
  const std::size_t down = mix == ChannelMix::LeftMix ? 1 : mix == ChannelMix::RightMix ? 2 : 0;
  for (std::size_t i = 0; i < channelButtons_.size(); ++i)
    channelButtons_[i]->setChecked(i == down);
}

}  // namespace kv::audio
