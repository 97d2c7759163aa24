/*
 * Declares the start-up, general, playback and subtitle pages, each derived from OptionsPage. The
 * general page adds only its constructor; the start-up page overrides load, while the playback and
 * subtitle pages override both load and save. Each override calls the base and then handles the
 * controls kept here as pointers, which bindings do not cover or whose state load changes.
 */
#pragma once
// The options dialog's pages of plain settings: start-up (page 0), general (page 1), playback
// (page 2) and subtitles (page 4).

#include "options/OptionRules.h"
#include "options/widgets/OptionsPage.h"

class QComboBox;
class QCheckBox;
class QFontComboBox;

namespace kv::options {

class ColourButton;

class StartupPage : public OptionsPage {
  Q_OBJECT
 public:
  StartupPage(OptionsContext& context, QWidget* parent);
  void load(const OptionValues& values) override;

 private:
  QCheckBox* autoSkinChange_;
};

class GeneralPage : public OptionsPage {
  Q_OBJECT
 public:
  GeneralPage(OptionsContext& context, QWidget* parent);
};

class PlaybackPage : public OptionsPage {
  Q_OBJECT
 public:
  PlaybackPage(OptionsContext& context, QWidget* parent);
  void load(const OptionValues& values) override;
  void save(OptionValues& values) override;

 private:
  QCheckBox* autoScan_;
  QComboBox* drives_;
  QComboBox* audioLanguage_;
  QComboBox* subtitleLanguage_;
  // Kept between loads; both language lists hold its entries in the same order, so an index found
  // in it selects the matching list entry.
  QList<LanguageEntry> languages_;
};

class SubtitleOptionsPage : public OptionsPage {
  Q_OBJECT
 public:
  SubtitleOptionsPage(OptionsContext& context, QWidget* parent);
  void load(const OptionValues& values) override;
  void save(OptionValues& values) override;

 private:
  void followBoxes();

  QCheckBox* systemFont_;
  QFontComboBox* fonts_;
  QCheckBox* gradient_;
  ColourButton* fontColour_;
  ColourButton* startColour_;
  ColourButton* endColour_;
  QComboBox* gradientMode_;
};

}  // namespace kv::options
