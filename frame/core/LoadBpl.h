#pragma once

#include <QString>

#include <functional>

namespace frame {

// Opens a screen of a sibling package by its screen code ("QMT01000"). The host installs
// the opener that finds and loads the package; with none installed the screen is reported
// as not installed through the interaction service. The caller uses no result.
using SiblingOpener = std::function<void(const QString &screenCode)>;

void setSiblingOpener(SiblingOpener opener);  // empty: back to the default
void LoadBPL(const QString &screenCode);

}  // namespace frame
