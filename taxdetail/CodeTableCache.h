#pragma once

#include "frame/wire/Value.h"

#include <QString>

#include <array>

namespace frame {
class RecordSet;
}

namespace taxdetail {

// The four code tables the tax detail records refer to (cdsEnqLegalIPI, cdsCodEspSubTrib,
// cdsCodBenefFiscal, cdsCodClassTrib), which getImpostoGeral answers as its elements 4 to
// 7. They change seldom, so they are loaded once and again only when their version on the
// server moved: the version held goes with every call as the fifth argument, and an
// answer of four nulls with that same version as element 8 leaves the four record sets as
// they are (no reload, no after-scroll).
class CodeTableCache final
{
public:
    static constexpr int kFirstElement = 4;  // elements 4 to 7, the version in 8

    // The record sets in the order of the answer.
    explicit CodeTableCache(std::array<frame::RecordSet *, 4> sets);

    // What to send as the fifth argument: the version held; "" before the first load or
    // when one of the four record sets was closed since.
    frame::Value versionArgument() const;

    // Whether a successful answer's elements 4 to 8 are four packets (and a version, when
    // the server keeps one), or four nulls with the version held. Checked before anything
    // is loaded, so a bad answer changes nothing.
    bool fits(const frame::Value &answer) const;

    // Loads the four record sets from an answer that fits when it carries them, and keeps
    // its version; four nulls keep everything as it is.
    void take(const frame::Value &answer);

    QString version() const { return m_version; }

private:
    bool holdsTables() const;

    std::array<frame::RecordSet *, 4> m_sets;
    QString m_version;  // "" : nothing held
};

}  // namespace taxdetail
