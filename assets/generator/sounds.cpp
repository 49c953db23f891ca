// Sound cues: plain 16-bit mono PCM, loud enough for a sports hall.
#include "assetgen.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace assetgen {
namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Headroom below full scale so no player's resampler clips.
const double kPeak = std::pow(10.0, -1.0 / 20.0);

using Samples = std::vector<double>;

Samples silence(double seconds) {
    return Samples(static_cast<size_t>(std::lround(seconds * kRate)), 0.0);
}

// Raised-cosine ramp: 0 at x<=0, 1 at x>=1, no corner that could click.
double ramp(double x) {
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

struct Voice {
    double start = 0.0; // seconds
    double length = 0.0;
    double freqFrom = 440.0;
    double freqTo = 440.0; // exponential glide over the whole note
    std::vector<double> harmonics{1.0};
    double gain = 1.0;
    double attack = 0.005;
    double release = 0.03;
    double decay = 0.0; // per second, exponential
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0; // fraction of the frequency
    double vibratoDelay = 0.0;
};

// Additive synthesis; partials above 18 kHz are dropped to stay alias free.
void addVoice(Samples& buf, const Voice& v) {
    const auto first = static_cast<size_t>(std::lround(v.start * kRate));
    const auto count = static_cast<size_t>(std::lround(v.length * kRate));
    if (buf.size() < first + count) buf.resize(first + count, 0.0);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double f = v.freqFrom * std::pow(v.freqTo / v.freqFrom, t / v.length);
        if (v.vibratoHz > 0.0 && t > v.vibratoDelay) {
            const double fadeIn = ramp((t - v.vibratoDelay) / 0.15);
            f *= 1.0 + v.vibratoDepth * fadeIn * std::sin(kTwoPi * v.vibratoHz * (t - v.vibratoDelay));
        }
        double x = 0.0;
        for (size_t k = 0; k < v.harmonics.size(); ++k) {
            const double n = static_cast<double>(k + 1);
            if (n * f < 18000.0) x += v.harmonics[k] * std::sin(kTwoPi * n * phase);
        }
        const double env = ramp(t / v.attack) * ramp((v.length - t) / v.release) * std::exp(-v.decay * t);
        buf[first + i] += v.gain * env * x;
        phase += f / kRate;
        phase -= std::floor(phase);
    }
}

// Two detuned band-limited squares a tritone apart: rough on purpose,
// so the warning cuts through crowd noise.
Samples buzzer(double seconds) {
    Samples buf = silence(seconds);
    const double freqs[] = {233.0, 329.0};
    const double gains[] = {1.0, 0.6};
    const double fade = 0.008;
    for (size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double x = 0.0;
        for (int o = 0; o < 2; ++o) {
            for (int k = 1; k * freqs[o] < 9000.0; k += 2)
                x += gains[o] * std::sin(kTwoPi * k * freqs[o] * t) / k;
        }
        buf[i] = x * ramp(t / fade) * ramp((seconds - t) / fade);
    }
    return buf;
}

void append(Samples& dst, const Samples& src) {
    dst.insert(dst.end(), src.begin(), src.end());
}

double peakOf(const Samples& buf) {
    double peak = 0.0;
    for (double x : buf)
        peak = std::max(peak, std::abs(x));
    return peak;
}

// Gentle tanh saturation: lifts the body of a peaky sound so it carries
// in a noisy hall without raising its peak.
void saturate(Samples& buf, double drive) {
    const double peak = peakOf(buf);
    if (peak <= 0.0) return;
    for (double& x : buf)
        x = std::tanh(drive * x / peak);
}

// Scales to the target peak and adds edge fades so playback never clicks.
std::vector<int16_t> finish(Samples buf, double fadeSeconds) {
    const double peak = peakOf(buf);
    const double scale = peak > 0.0 ? kPeak / peak : 0.0;
    const double total = static_cast<double>(buf.size()) / kRate;
    std::vector<int16_t> out(buf.size());
    for (size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = ramp(t / fadeSeconds) * ramp((total - t) / fadeSeconds);
        const long v = std::lround(buf[i] * scale * env * 32767.0);
        out[i] = static_cast<int16_t>(std::clamp(v, -32768L, 32767L));
    }
    return out;
}

void put16(QByteArray& b, uint16_t v) {
    b.append(static_cast<char>(v & 0xff));
    b.append(static_cast<char>(v >> 8));
}

void put32(QByteArray& b, uint32_t v) {
    put16(b, static_cast<uint16_t>(v & 0xffff));
    put16(b, static_cast<uint16_t>(v >> 16));
}

// Canonical 44-byte header: the most widely understood form of WAV.
bool writeWav(const QString& path, const std::vector<int16_t>& pcm) {
    const auto dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    QByteArray b;
    b.reserve(static_cast<qsizetype>(44 + dataBytes));
    b.append("RIFF", 4);
    put32(b, 36 + dataBytes);
    b.append("WAVE", 4);
    b.append("fmt ", 4);
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, 1); // mono
    put32(b, kRate);
    put32(b, kRate * 2); // bytes per second
    put16(b, 2);         // block align
    put16(b, 16);        // bits per sample
    b.append("data", 4);
    put32(b, dataBytes);
    for (int16_t s : pcm)
        put16(b, static_cast<uint16_t>(s));

    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(b) != b.size()) {
        QTextStream(stderr) << "cannot write " << path << Qt::endl;
        return false;
    }
    return true;
}

const std::vector<double> kBright{1.0, 0.35, 0.18, 0.08};

Samples twoTone(double f1, double f2, double glide) {
    Samples buf = silence(0.35);
    Voice a;
    a.start = 0.0;
    a.length = 0.15;
    a.freqFrom = f1;
    a.freqTo = f1 * glide;
    a.harmonics = kBright;
    a.release = 0.02;
    addVoice(buf, a);
    Voice b = a;
    b.start = 0.15;
    b.length = 0.20;
    b.freqFrom = f2;
    b.freqTo = f2 * glide;
    b.release = 0.06;
    b.decay = 3.0;
    addVoice(buf, b);
    return buf;
}

Samples fanfare() {
    // Brass-like tone: strong upper partials give the "call" quality.
    const std::vector<double> brass{1.0, 0.75, 0.55, 0.4, 0.28, 0.2, 0.13, 0.08, 0.05};
    Samples buf = silence(1.5);
    const double notes[] = {523.25, 659.26, 783.99};
    for (int i = 0; i < 3; ++i) {
        Voice v;
        v.start = 0.19 * i;
        v.length = 0.18;
        v.freqFrom = v.freqTo = notes[i];
        v.harmonics = brass;
        v.attack = 0.015;
        v.release = 0.04;
        v.decay = 1.5;
        addVoice(buf, v);
    }
    // Held final chord on the top octave.
    const double chord[] = {1046.5, 783.99, 659.26};
    const double gains[] = {1.0, 0.45, 0.35};
    for (int i = 0; i < 3; ++i) {
        Voice v;
        v.start = 0.57;
        v.length = 0.93;
        v.freqFrom = v.freqTo = chord[i];
        v.harmonics = brass;
        v.gain = gains[i];
        v.attack = 0.02;
        v.release = 0.35;
        v.decay = 0.6;
        v.vibratoHz = 5.5;
        v.vibratoDepth = 0.004;
        v.vibratoDelay = 0.25;
        addVoice(buf, v);
    }
    saturate(buf, 1.8);
    return buf;
}

} // namespace

bool writeSounds(const QString& outDir) {
    const QDir dir(outDir);
    if (!dir.mkpath(QStringLiteral("sesler"))) return false;
    const auto path = [&](const char* name) {
        return dir.filePath(QStringLiteral("sesler/") + QLatin1String(name));
    };

    Samples twice = buzzer(0.8);
    append(twice, silence(0.2));
    append(twice, buzzer(0.8));

    return writeWav(path("baslat.wav"), finish(twoTone(1000.0, 1500.0, 1.12), 0.006)) &&
           writeWav(path("durdur.wav"), finish(twoTone(1500.0, 1000.0, 0.9), 0.006)) &&
           writeWav(path("buzzer.wav"), finish(buzzer(0.8), 0.008)) &&
           writeWav(path("buzzertwice.wav"), finish(twice, 0.008)) &&
           writeWav(path("kazanan.wav"), finish(fanfare(), 0.008));
}

} // namespace assetgen
