/*
 * Registers the audio feature. It ties the effects model's and the output's mark signals to the
 * checked state of menu items, in both the main menu and its control-panel copy. It adds a factory
 * for the side-panel page and registers the preset, speaker-mode, channel-mix, volume and mute
 * commands. Menu marks are set once from settings at registration, and after that only by the
 * signals. Each page the factory builds is wired to the output, and the model's load runs again
 * after every language or skin switch.
 */
#include "audio/widgets/AudioFeature.h"

#include "audio/widgets/AudioEffectsPage.h"
#include "input/MenuTable.h"
#include "settings/SettingKeys.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPointer>

namespace kv::audio {

namespace {

constexpr int kAudioPage = 4;

// The menus holding a family of items: the main menu's and the control panel's copy.
QList<QPointer<QMenu>> menuPair(core::FeatureRegistry& features, const char* mainMenu) {
  return {features.menu(QLatin1String(mainMenu)),
          features.menu(QString::fromStdString(input::panelItemName(mainMenu)))};
}

// Marks the numbered items ("AudioPreset_15", "PanelAudioOutMode_3") whose number minus one is
// `tag`, and clears the others.
void markNumbered(const QList<QPointer<QMenu>>& menus, int tag) {
  // With tag 14, "AudioPreset_15" is checked; names without '_', with a non-numeric suffix, or on
  // non-checkable items are left alone.
  for (const QPointer<QMenu>& menu : menus) {
    if (!menu) continue;
    for (QAction* item : menu->actions()) {
      const QString name = item->objectName();
      const qsizetype cut = name.lastIndexOf(QLatin1Char('_'));
      if (cut < 0 || !item->isCheckable()) continue;
      bool numbered = false;
      const int number = name.mid(cut + 1).toInt(&numbered);
      if (numbered) item->setChecked(number - 1 == tag);
    }
  }
}

// Marks the items of these names (and their "Panel" copies) in the menus.
void markNamed(const QList<QPointer<QMenu>>& menus, const QString& name, bool checked) {
  // Computed once, so both the plain and the panel name are matched in every menu.
  const QString panelName = QString::fromStdString(input::panelItemName(name.toStdString()));
  for (const QPointer<QMenu>& menu : menus) {
    if (!menu) continue;
    for (QAction* item : menu->actions())
      if (item->objectName() == name || item->objectName() == panelName) item->setChecked(checked);
  }
}

// Shared by the mark handler and the commands so that mix, command id and menu item stay matched.
constexpr struct {
  ChannelMix mix;
  const char* id;
  const char* control;
} kMixes[] = {{ChannelMix::Normal, "channel-mix-normal", "NormalOutput1"},
              {ChannelMix::LeftMix, "channel-mix-left", "MixesLeftChannel1"},
              {ChannelMix::RightMix, "channel-mix-right", "MixesRightChannel1"}};

}  // namespace

void registerAudioFeature(core::FeatureRegistry& features) {
  core::PlayerCore& core = features.core();
  AudioOutput& audio = core.audio();
  AudioEffectsModel& model = audio.effects();

  // Marks of the menu items, as the model and the output report them.
  const auto presetMenus = menuPair(features, "AudioPreset");
  const auto modeMenus = menuPair(features, "AudioOutMode");
  const auto effectMenus = menuPair(features, "AudioEffect");
  // The mark connections are dropped with the first preset menu if there is one, or with the core
  // otherwise.
  QObject* context =
      presetMenus.first() ? static_cast<QObject*>(presetMenus.first().data()) : &core;
  QObject::connect(&model, &AudioEffectsModel::presetMarked, context,
                   [presetMenus](int preset) { markNumbered(presetMenus, preset); });
  QObject::connect(&model, &AudioEffectsModel::speakerModeMarked, context,
                   [modeMenus](int mode) { markNumbered(modeMenus, mode); });
  QObject::connect(&model, &AudioEffectsModel::controlStatesChanged, &core,
                   [&core] { core.refresh(); });
  QObject::connect(&audio, &AudioOutput::muteMarked, context, [effectMenus](bool muted) {
    markNamed(effectMenus, QStringLiteral("Mute1"), muted);
  });
  QObject::connect(&audio, &AudioOutput::channelMixMarked, context, [effectMenus](ChannelMix mix) {
    // Each mix's items are checked only when it is the reported mix, so exactly one of the three
    // stays checked.
    for (const auto& m : kMixes) markNamed(effectMenus, QLatin1String(m.control), m.mix == mix);
  });
  // Because markNumbered checks number - 1 == tag, a stored value of 0 checks the item ending in
  // "_1".
  markNumbered(presetMenus, settings::read(settings::keys::audio_effects::PresetID));
  markNumbered(modeMenus, settings::read(settings::keys::audio_effects::Output));
  markNamed(effectMenus, QStringLiteral("NormalOutput1"), true);

  features.addSidePanelPage(kAudioPage, [&core, &model, &audio](QWidget* parent) {
    auto* page = new AudioEffectsPage(
        model, [&core](const QString& control) { core.commands().run(control); }, parent);
    QObject::connect(&audio, &AudioOutput::channelMixMarked, page,
                     &AudioEffectsPage::showChannelMix);
    QObject::connect(page->passthroughBox(), &QCheckBox::clicked, page,
                     [&audio](bool on) { audio.setPassthrough(on); });
    page->passthroughBox()->setChecked(audio.passthrough());
    // The page's load (AudioEffectsScan): at start-up, and again after every skin or language
    // switch, whose texts refill the lists.
    const QPointer<AudioEffectsPage> guard(page);
    core.language().addPageTexts([guard, &model](const lang::LanguagePack& pack) {
      if (!guard) return;
      // Texts come first so that the lists hold their entries before the load and showModel pick
      // indices in them.
      guard->applyTexts(pack);
      model.requestLoad();
      model.loadPage();
      guard->showModel();
    });
    // The connection's context is the page, so the raw page pointer is used only while the page
    // exists.
    QObject::connect(&core, &core::PlayerCore::skinChanged, page, [page, &model] {
      model.requestLoad();
      model.loadPage();
      page->showModel();
    });
    return page;
  });

  input::CommandRegistry& commands = features.commands();
  QStringList presets, modes;
  // Twenty preset items and nine mode items, the same counts as the page's preset and speaker-mode
  // lists.
  for (int i = 1; i <= 20; ++i) presets << QStringLiteral("AudioPreset_%1").arg(i);
  for (int i = 1; i <= 9; ++i) modes << QStringLiteral("AudioMode_%1").arg(i);
  commands.add(QStringLiteral("equaliser-preset"), presets,
               [&model](int preset) { model.selectEqualizerPreset(preset); });
  commands.add(QStringLiteral("speaker-mode"), modes,
               [&model](int mode) { model.selectSpeakerMode(mode); });
  for (const auto& m : kMixes)
    commands.add(QLatin1String(m.id), {QLatin1String(m.control)},
                 [&audio, mix = m.mix](int) { audio.setChannelMix(mix); });
  commands.add(QStringLiteral("volume-up"), {QStringLiteral("VolumeUp1")},
               [&audio](int) { audio.volumeUp(); });
  commands.add(QStringLiteral("volume-down"), {QStringLiteral("VolumeDown1")},
               [&audio](int) { audio.volumeDown(); });
  commands.add(QStringLiteral("mute"), {QStringLiteral("Mute1")},
               [&audio](int) { audio.toggleMute(); });
  // The control panel's volume slider ("Volume", "Volume_U"), with its position.
  commands.add(QStringLiteral("set-volume"), {QStringLiteral("Volume")},
               [&audio](int percent) { audio.setVolume(percent); });
}

}  // namespace kv::audio
