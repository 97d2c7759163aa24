#pragma once
// The values of the options dialog while it is open: read from the options file when it is
// shown, changed by its controls, written back only on OK.
//
// Bad entries do not reach the controls: an entry stored with another type, one whose text
// cannot be read, or a number outside what its control can hold (a colour, the parental level)
// reads as its default and is listed, so the dialog can say which. A drop-down list's number
// outside its entries is kept: the list then selects nothing and OK writes -1 for it.

#include "options/OptionTable.h"
#include "settings/TypedStore.h"

#include <QString>
#include <QStringList>

#include <string_view>
#include <variant>
#include <vector>

namespace kv::options {

using OptionValue = std::variant<bool, int, QString>;

class OptionValues {
 public:
  // Every option of the table from `store`.
  static OptionValues load(settings::TypedStore& store);

  bool flag(std::string_view key) const;
  int number(std::string_view key) const;
  QString text(std::string_view key) const;
  void set(std::string_view key, OptionValue value);

  // "Section/Key" of every entry that read as its default because it was unusable, in page
  // order.
  QStringList resetEntries() const;

  // OK: every option into `store`, in page order. An entry found with another type goes first,
  // so the value written is the one read next.
  void store(settings::TypedStore& store) const;

 private:
  struct Slot {
    const OptionDef* option;
    OptionValue value;
    bool reset = false;
    bool otherType = false;
  };
  const Slot* slot(std::string_view key) const;
  Slot* slot(std::string_view key);

  std::vector<Slot> slots_;
};

// The row's default as its control holds it.
OptionValue defaultValue(const OptionDef& option);

}  // namespace kv::options
