#pragma once
// The command line's values that win over the hall's saved settings for this run.
#include "cli.h"
#include "mat/hallSettings.h"

inline hall::Overrides overridesOf(const cli::Options& options) {
    hall::Overrides o;
    if (options.boardScreenGiven) o.boardScreen = options.boardScreen;
    o.webPort = options.webPort;
    o.webBind = options.webBind;
    o.broker = options.broker;
    o.matName = options.matName;
    return o;
}
