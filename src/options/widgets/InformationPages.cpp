/*
 * Builds two pages of the options dialog. The associations page fills a wrapping, checkable list
 * with the types associationTypeList gives and ticks those found among the chosen types. On save
 * it collects the ticked names and writes them with saveChosenAssociationTypes. The
 * system-information page gathers facts on each load from the option values, the machine, the
 * GStreamer library and the core's current filter graph, and shows the report as unwrapped
 * read-only text. Both call the base page's load and save first, so their bound check boxes are
 * handled too.
 */
#include "options/widgets/InformationPages.h"

#include "core/PlayerCore.h"
#include "options/AssociationTypes.h"
#include "options/SystemInfo.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

#include <gst/gst.h>

namespace kv::options {

namespace {

// Returns a GStreamer element factory's long-name metadata. When no factory of that name is
// registered, the raw name itself is returned, so an unknown sink choice still shows something.
// The reference taken by the lookup is dropped before returning.
QString factoryLongName(const char* factoryName) {
  GstElementFactory* factory = gst_element_factory_find(factoryName);
  if (!factory) return QString::fromUtf8(factoryName);
  const QString name =
      QString::fromUtf8(gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_LONGNAME));
  gst_object_unref(factory);
  return name;
}

}  // namespace

// --- Page 7

AssociationsPage::AssociationsPage(OptionsContext& context, QWidget* parent)
    : OptionsPage(context, parent), types_(nullptr) {
  QGroupBox* group = addGroup(413);
  types_ = new QListWidget(group);
  types_->setObjectName(QStringLiteral("AssociationsList"));
  types_->setViewMode(QListView::ListMode);
  types_->setFlow(QListView::TopToBottom);
  // Wrapping top-to-bottom flow with Adjust resizing lays the types out in columns that reflow
  // when the page is resized.
  types_->setWrapping(true);
  types_->setResizeMode(QListView::Adjust);
  group->layout()->addWidget(types_);
  auto* buttons = new QHBoxLayout;
  auto* all = new QPushButton(group);
  all->setObjectName(QStringLiteral("Button4"));
  texts_.button(all, 301);
  auto* none = new QPushButton(group);
  none->setObjectName(QStringLiteral("Button5"));
  texts_.button(none, 302);
  buttons->addWidget(all);
  buttons->addWidget(none);
  buttons->addStretch();
  // The cast relies on addGroup always giving a group a QVBoxLayout.
  static_cast<QVBoxLayout*>(group->layout())->addLayout(buttons);
  addCheck(group, 414, "AudioCD");
  connect(all, &QPushButton::clicked, this, [this] { tickAll(true); });
  connect(none, &QPushButton::clicked, this, [this] { tickAll(false); });
}

void AssociationsPage::load(const OptionValues& values) {
  OptionsPage::load(values);
  types_->clear();
  const QStringList types = associationTypeList();
  // One flag per type, in step with types, so the loop reads ticked[i] for types[i].
  const QList<bool> ticked = tickedAssociationTypes(types, chosenAssociationTypes());
  for (int i = 0; i < types.size(); ++i) {
    auto* item = new QListWidgetItem(types[i], types_);
    // No ItemIsSelectable flag: rows can be ticked but not selected.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked[i] ? Qt::Checked : Qt::Unchecked);
  }
}

void AssociationsPage::save(OptionValues& values) {
  OptionsPage::save(values);
  QStringList chosen;
  for (int i = 0; i < types_->count(); ++i)
    if (types_->item(i)->checkState() == Qt::Checked) chosen << types_->item(i)->text();
  // A failed write only logs a warning; save still returns, and the dialog goes on to store the
  // other options.
  if (!saveChosenAssociationTypes(chosen))
    qWarning("the chosen file types could not be written to the user data folder");
}

void AssociationsPage::tickAll(bool ticked) {
  for (int i = 0; i < types_->count(); ++i)
    types_->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// --- Page 8

SystemInfoPage::SystemInfoPage(OptionsContext& context, QWidget* parent)
    : OptionsPage(context, parent), text_(new QPlainTextEdit(this)) {
  text_->setObjectName(QStringLiteral("SystemInformation"));
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout()->addWidget(text_);
}

void SystemInfoPage::load(const OptionValues& values) {
  OptionsPage::load(values);
  SystemFacts facts;
  facts.autoScanDrives = values.flag("AutoScanDrives");
  facts.drive = values.text("Drives");
  readMachineFacts(facts);
  g_autofree gchar* version = gst_version_string();  // "GStreamer 1.22.0"
  // section(' ', 1) keeps the second space-separated field, so the library's "GStreamer 1.22.0"
  // becomes "1.22.0".
  facts.gstreamerVersion = QString::fromUtf8(version).section(QLatin1Char(' '), 1);
  const playback::FilterGraph& graph = context_.core.graph();
  facts.decoders = graph.elementsOfClass({"Decoder"});
  // What the graph plays through; with nothing playing, what the next graph will use.
  const QStringList sinks = graph.elementsOfClass({"Sink", "Audio"});
  const QByteArray chosen = qgetenv("KORVANEDVD_AUDIO_SINK");
  // An empty list means no audio sink element is in the graph. Then the factory named in
  // KORVANEDVD_AUDIO_SINK, or autoaudiosink when that variable is unset or empty, is described by
  // its long name.
  facts.soundOutput =
      !sinks.isEmpty() ? sinks.join(QStringLiteral(", "))
                       : factoryLongName(chosen.isEmpty() ? "autoaudiosink" : chosen.constData());
  const QStringList videoSinks = graph.elementsOfClass({"Sink", "Video"});
  facts.videoOutput = !videoSinks.isEmpty() ? videoSinks.join(QStringLiteral(", "))
                                            : QStringLiteral("the player's video window (Qt, %1)")
                                                  .arg(QGuiApplication::platformName());
  text_->setPlainText(systemReport(facts).join(QLatin1Char('\n')));
}

}  // namespace kv::options
