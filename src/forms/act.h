#pragma once
// The windows give the mat its commands here; a refusal is the operator's error box.
#include "core/convert.h"
#include "mat/mat.h"

#include <QJsonObject>

inline void act(mat::Mat& m, const QString& name, QJsonObject args = {}) {
    const mat::Outcome o = m.run({name, std::move(args)}, mat::Giver::Console);
    if (!o.done) throw core::Error(o.why);
}
