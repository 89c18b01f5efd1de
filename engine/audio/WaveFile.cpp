/*
 * Stores samples as mono 16-bit WAV files, reads such files back, and records a mixer's stream in
 * memory. Writer and reader share one fixed 44-byte header layout, so an offset changed in one
 * must change in the other. Numbers are assembled byte by byte, which makes the files the same on
 * any host byte order.
 */
#include "engine/audio/WaveFile.h"

#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <span>

namespace engine
{
namespace
{

void PutLittle(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
    }
}

// The caller must have checked that `at + bytes` lies within `in`.
uint32_t GetLittle(const std::string& in, std::size_t at, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
    {
        // Going through unsigned char keeps bytes of 0x80 and above from being sign-extended over
        // the higher bits.
        value |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)])) << (8 * i);
    }
    return value;
}

} // namespace

bool WriteWaveFile(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate,
                   std::string& error)
{
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // This field counts what follows it: the file less its first 8 bytes.
    PutLittle(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLittle(out, 16, 4);
    PutLittle(out, 1, 2); // PCM
    PutLittle(out, 1, 2); // mono
    PutLittle(out, static_cast<uint32_t>(sampleRate), 4);
    PutLittle(out, static_cast<uint32_t>(sampleRate) * 2, 4);
    PutLittle(out, 2, 2);
    PutLittle(out, 16, 2);
    out += "data";
    PutLittle(out, dataBytes, 4);
    for (float sample : samples)
    {
        // Clamping first keeps loud samples from wrapping to the opposite sign. 0.5 becomes 16384
        // and reads back as about 0.50002.
        const auto value = static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        PutLittle(out, static_cast<uint16_t>(value), 2);
    }
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    // Closing flushes the buffer, so a write that fails only then is still caught by the test
    // below.
    stream.close();
    if (!stream)
    {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

bool ReadWaveFile(const std::filesystem::path& file, std::vector<float>& samples, int& sampleRate,
                  std::string& error)
{
    std::ifstream stream(file, std::ios::binary);
    const std::string in((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    // The size is tested first, which makes the fixed offsets readable; a file that did not open
    // gives an empty string and fails here too. Files with another chunk ahead of "data" are
    // refused.
    if (in.size() < 44 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 8, "WAVEfmt ") != 0 ||
        GetLittle(in, 20, 2) != 1 || GetLittle(in, 22, 2) != 1 || GetLittle(in, 34, 2) != 16 ||
        in.compare(36, 4, "data") != 0)
    {
        error = file.string() + ": not a mono 16-bit PCM WAV file";
        return false;
    }
    sampleRate = static_cast<int>(GetLittle(in, 24, 4));
    // The shorter of the stated and the actual length counts: a header stating 1000 bytes with 501
    // present gives 250 samples.
    const std::size_t count = std::min<std::size_t>(GetLittle(in, 40, 4), in.size() - 44) / 2;
    samples.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        samples[i] = static_cast<float>(static_cast<int16_t>(GetLittle(in, 44 + 2 * i, 2))) / 32767.0f;
    }
    return true;
}

void RecordingOutput::Pump(Mixer& mixer, double frameSeconds)
{
    // The fraction left over is carried on, so the recording does not drift from the frame time.
    // At 44100 Hz frames of 1/16 s owe 2756.25 samples each and yield 2756 three times, then 2757.
    owed_ += frameSeconds * sampleRate_;
    const auto count = static_cast<std::size_t>(std::floor(owed_));
    owed_ -= static_cast<double>(count);
    const std::size_t start = samples_.size();
    samples_.resize(start + count);
    // The span is taken after the resize, which may have moved the buffer.
    mixer.Render(std::span<float>(samples_).subspan(start));
}

} // namespace engine
