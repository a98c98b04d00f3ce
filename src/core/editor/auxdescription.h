#pragma once
// Special records in words, for listings: the sensors, ranges, sensitivities
// and stand-alone settings of a biofeedback pair, the six functions of a
// supplemental command with their included state.

#include "editor/biofeedbackblock.h"
#include "editor/supplementalblock.h"

#include <QJsonObject>
#include <QString>
#include <vector>

namespace corvane {

// "LFO #1", "LF #1 Brite", ... as the biofeedback editor heads its columns.
QString biofeedbackFunctionName(int function);

QString describeBiofeedback(const BiofeedbackBytes& block);
QJsonObject biofeedbackJson(const BiofeedbackBytes& block);

QString describeSupplemental(const SupplementalValues& values);
QJsonObject supplementalJson(const SupplementalValues& values);

// The description of record n (1-based) of a session: the pair on its first
// record, a pointer back on its second, the supplemental functions; empty for
// a regular segment.
QString describeSpecialRecord(const std::vector<SegmentRecord>& records, int n);
QJsonObject specialRecordJson(const std::vector<SegmentRecord>& records, int n);

} // namespace corvane
