#pragma once
// The values of the biofeedback and supplemental command editors as a script
// names them: "NAME=VALUE" settings of a biofeedback block and the options of
// a supplemental command. Each reader starts from the editor's initial values
// and returns an error text that names the bad item.

#include "editor/biofeedbackblock.h"
#include "editor/supplementalblock.h"

#include <QString>
#include <QStringList>
#include <map>

namespace corvane {

// The names that applyBiofeedbackSetting understands, in a stable order.
QStringList biofeedbackSettingNames();

// Applies one "NAME=VALUE" to the settings; returns an empty text or the
// reason it was not taken ("unknown setting: foo", "lfo1-start must be ...").
QString applyBiofeedbackSetting(BiofeedbackSettings& settings, const QString& assignment);

// The six supplemental option names: lfo1, lfo2, pitch, volume, brightness, ratio.
QStringList supplementalOptionNames();

// Applies the given option texts (name -> label text) and the included set:
// `includeList` is the comma-separated names of --include, or empty when not
// given, in which case the given options are the included ones.
QString applySupplementalOptions(SupplementalValues& values, const std::map<QString, QString>& given,
                                 const QString* includeList);

} // namespace corvane
