// SPDX-License-Identifier: GPL-3.0-or-later
// The exports' view of the real model, over a hold fed as the receive poll feeds it: the same
// samples and times as the model's own queries, and the next different sample as a look at
// every sample finds it, across long steady stretches that the summary skips.
#include <gtest/gtest.h>

#include <random>

#include "export_model_source.h"
#include "received_hold.h"
#include "temp_dir.h"

namespace {

using inputs::SampleIndex;

TEST(ModelExportSource, ReadsTheModelsSamplesAndSkipsAsALookAtEachWould) {
    TempDir folder;
    hold::ReceivedHold hold(folder.path().string());
    std::mt19937 random(29);
    std::int64_t now = 1'000'000'000;
    const std::int64_t wallClock = 1'798'811'949'123'000'000;
    hold.receptionChanged({reading::ReceptionEvent::Kind::Started, {now, wallClock}, 86'806});
    std::string value = "7";
    for (int tick = 0; tick < 400; ++tick) {
        std::string bytes;
        const int lines = static_cast<int>(random() % 300);
        for (int line = 0; line < lines; ++line) {
            if (random() % 2000 == 0) value = std::to_string(random() % 256);
            bytes += random() % 5000 == 0 ? "slovo" : value;
            bytes += "\r\n";
        }
        ASSERT_EQ(hold.append(bytes), bytes.size());
        now += 100'000'000;
        hold.tickEnded({now, wallClock + now}, bytes.size());
    }
    const inputs::InputsModel& model = hold.inputs();
    const inputs::ModelExportSource source(model);
    const SampleIndex count = source.sampleCount();
    ASSERT_GT(count, 10'000u);
    EXPECT_EQ(count, model.stampedCount());

    std::vector<inputs::ExportedSample> read(count);
    source.read(0, read);
    for (SampleIndex k = 0; k < count; ++k) {
        const inputs::Sample sample = model.sample(k);
        const inputs::SampleTime time = model.timeOf(k).value();
        ASSERT_EQ(read[k].isValue, sample.isValue) << k;
        ASSERT_EQ(read[k].value, sample.value) << k;
        ASSERT_EQ(read[k].sinceFirstNs, time.sinceFirstNs) << k;
        ASSERT_EQ(read[k].wallClockNs, time.wallClockNs) << k;
        ASSERT_EQ(read[k].uncertain, time.uncertain) << k;
    }
    for (int query = 0; query < 300; ++query) {
        const SampleIndex from = random() % count;
        const SampleIndex to = from + random() % (count - from + 1);
        const std::uint8_t v = read[from].isValue ? read[from].value : 7;
        SampleIndex expected = from;
        while (expected < to && read[expected].isValue && read[expected].value == v) ++expected;
        ASSERT_EQ(source.nextDifferent(from, to, v), expected) << from << " to " << to;
    }
}

}  // namespace
