/*
 * Checks the miditext name tables and the helpers that turn MIDI bytes into listing text: program,
 * drum and controller names indexed by byte, manufacturer IDs taken off the front of
 * system-exclusive data, and key signatures appended to a line. Each test compares table entries
 * or helper output with fixed strings, including bytes past a table's end, which fall back to a
 * numeric wording.
 */
#include "miditext/nameTables.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace miditext;

TEST(NameTables, ProgramNamesWithTheirOwnWordings)
{
    // Every program slot must hold some name before particular wordings are spot-checked below.
    for (size_t i = 0; i < ProgramNames.size(); ++i)
        EXPECT_FALSE(ProgramNames[i].empty()) << i;
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Acoustic Grand Piano"}, {4, "Rhodes Piano"}, {5, "Chorused Piano"}, {7, "Clavinet"},
        {16, "Hammond Organ"}, {31, "Guitar Harmonics"}, {62, "Synth Brass 1"}, {63, "Synth Brass 2"},
        {76, "Bottle Blow"}, {82, "Lead 3 (calliope lead)"}, {83, "Lead 4 (chiff lead)"},
        {87, "Lead 8 (bass + lead)"}, {109, "Bagpipe"}, {127, "Gunshot"},
    };
    for (const auto& [index, name] : cases)
        EXPECT_EQ(ProgramNames[size_t(index)], name) << index;
}

// Only notes 27 to 87 have drum names; every other note uses the numbered "Undefined" wording.
TEST(NameTables, DrumNamesNamedFrom27To87)
{
    EXPECT_EQ(DrumNames[0], "Undefined rhythm sound (0)");
    EXPECT_EQ(DrumNames[26], "Undefined rhythm sound (26)");
    EXPECT_EQ(DrumNames[27], "High Q");
    EXPECT_EQ(DrumNames[42], "Close Hi-Hat");
    EXPECT_EQ(DrumNames[87], "Open Surdo");
    EXPECT_EQ(DrumNames[88], "Undefined rhythm sound (88)");
    EXPECT_EQ(DrumNames[127], "Undefined rhythm sound (127)");
    // Checking the whole named range catches a gap anywhere between the spot-checked ends.
    for (size_t i = 27; i <= 87; ++i)
        EXPECT_EQ(DrumNames[i].find("Undefined"), std::string::npos) << i;
}

// The test passes only if the generic wording appears for exactly the listed numbers, no more and
// no fewer.
TEST(NameTables, ControllerNamesAndTheUnnamedOnes)
{
    // Exactly these keep the "Controller n" form.
    std::set<int> unnamed = {3, 9, 14, 15, 35, 41, 46, 47, 68, 70, 122};
    for (int i = 20; i <= 31; ++i) unnamed.insert(i);
    for (int i = 52; i <= 63; ++i) unnamed.insert(i);
    for (int i = 75; i <= 79; ++i) unnamed.insert(i);
    for (int i = 85; i <= 90; ++i) unnamed.insert(i);
    for (int i = 102; i <= 119; ++i) unnamed.insert(i);
    // A name counts as generic only when it matches "Controller " plus its own index, so a generic
    // name filed under the wrong index fails here too.
    for (int i = 0; i < 128; ++i) {
        const bool generic = ControllerNames[size_t(i)] == "Controller " + std::to_string(i);
        EXPECT_EQ(generic, unnamed.count(i) == 1) << i << " " << ControllerNames[size_t(i)];
    }
    EXPECT_EQ(ControllerNames[0], "Bank select, MSB");
    EXPECT_EQ(ControllerNames[1], "Modulation MSB");
    EXPECT_EQ(ControllerNames[33], "Modulation LSB");
    // Controller 7 is the channel's volume (master volume is a system-
    // exclusive message); 101 and 100 select a registered parameter's MSB
    // and LSB, in that order.
    EXPECT_EQ(ControllerNames[7], "Channel Volume");
    EXPECT_EQ(ControllerNames[39], "Channel Volume, LSB");
    EXPECT_EQ(ControllerNames[100], "Select registered parameter, LSB");
    EXPECT_EQ(ControllerNames[64], "Damper Pedal (Sustain)");
    EXPECT_EQ(ControllerNames[101], "Select registered parameter, MSB");
    EXPECT_EQ(ControllerNames[121], "Reset All Controllers");
    EXPECT_EQ(ControllerNames[127], "Poly Mode");
}

// Bytes past 127 index no table: programName prints the bare number, while drumName and
// controllerName use the same wording as their unnamed entries.
TEST(NameTables, BytesOutsideTheTables)
{
    EXPECT_EQ(programName(5), "Chorused Piano");
    EXPECT_EQ(programName(200), "200");
    EXPECT_EQ(drumName(42), "Close Hi-Hat");
    EXPECT_EQ(drumName(200), "Undefined rhythm sound (200)");
    EXPECT_EQ(controllerName(122), "Controller 122");
    EXPECT_EQ(controllerName(255), "Controller 255");
}

// manufacturerText reads the ID from the front of the data and reports the bytes it used by
// advancing the view.
TEST(NameTables, ManufacturerText)
{
    const struct {
        const char* label;
        std::string data;
        std::string text;
        std::string rest;   // what is left of the data
    } cases[] = {
        {"one-byte ID", "\x41\x10\x42", "Manufacturer ID: Roland", "\x10\x42"},
        {"unlisted one-byte ID", "\x56\x01", "Manufacturer ID: 56", "\x01"},
        {"single hex digit", "\x0A", "Manufacturer ID: AKG Acoustics", ""},
        {"three-byte ID", std::string("\x00\x00\x41", 3), "Manufacturer ID: Microsoft", ""},
        {"three-byte ID, letter", std::string("\x00\x00\x0E\x05", 4), "Manufacturer ID: Alesis", "\x05"},
        {"unlisted three-byte ID", std::string("\x00\x20\x33\x01", 4), "Manufacturer ID: 0 20 33", "\x01"},
        {"three-byte ID cut short", std::string("\x00\x20", 2), "Manufacturer ID: 0 20", ""},
        {"universal ID stays", "\x7E\x7F", "", "\x7E\x7F"},
        {"realtime universal ID stays", "\x7F", "", "\x7F"},
        {"non-commercial ID stays", "\x7D", "", "\x7D"},
        {"last commercial ID", "\x7C", "Manufacturer ID: 7C", ""},
        {"empty", "", "", ""},
    };
    // A leading zero byte starts a three-byte ID: "\x00\x20\x33" is unlisted and prints its bytes
    // in hex without zero padding, and a cut-short ID prints the bytes that are present. IDs 7D to
    // 7F yield no text and leave the data untouched.
    for (const auto& c : cases) {
        // The view is passed by reference, so after the call it holds only the bytes after the ID,
        // as each case's rest field records.
        std::string_view data = c.data;
        EXPECT_EQ(manufacturerText(data), c.text) << c.label;
        EXPECT_EQ(data, c.rest) << c.label;
    }
    EXPECT_EQ(ManufacturerNames.size(), 83u);
    EXPECT_EQ(ManufacturerNames.back().name, "Suzuki Musical Inst. Mfg.");
}

// The first byte is the signed count of sharps (negative for flats) and the second selects major
// (0) or minor (1). For example, FD is -3, three flats, which with minor gives C Minor.
TEST(NameTables, KeySignatureText)
{
    const struct {
        std::string data;
        std::string text;
    } cases[] = {
        {"\xFD\x01", "Key signature: C Minor"},
        {std::string("\x00\x00", 2), "Key signature: C Major"},
        {std::string("\x07\x00", 2), "Key signature: C-Sharp Major"},
        {std::string("\x08\x00", 2), "Key signature: Unknown Major"},
        {std::string("\x00\x05", 2), "Key signature: C 5"},
        {std::string("\xF9\x00", 2), "Key signature: C-Flat Major"},
        {std::string("\xFE\x00", 2), "Key signature: B-Flat Major"},
        // A minor key is named by its own tonic, a minor third below the
        // relative major's, from A-flat minor to A-sharp minor.
        {std::string("\xFF\x01", 2), "Key signature: D Minor"},
        {std::string("\x05\x01", 2), "Key signature: G-Sharp Minor"},
        {std::string("\xF9\x01", 2), "Key signature: A-Flat Minor"},
        {std::string("\xFB\x01", 2), "Key signature: B-Flat Minor"},
        {std::string("\xFC\x01", 2), "Key signature: F Minor"},
        {std::string("\x00\x01", 2), "Key signature: A Minor"},
        {std::string("\x02\x01", 2), "Key signature: B Minor"},
        {std::string("\x03\x01", 2), "Key signature: F-Sharp Minor"},
        {std::string("\x07\x01", 2), "Key signature: A-Sharp Minor"},
        {std::string("\x08\x01", 2), "Key signature: Unknown Minor"},
        {std::string("\x06\x00", 2), "Key signature: F-Sharp Major"},
        {std::string("\xF8\x00", 2), "Key signature: Unknown Major"},
        {std::string("\x80\xFF", 2), "Key signature: Unknown 255"},
    };
    // Counts outside -7 to 7, such as 08 or F8, give "Unknown", and a mode byte other than 0 or 1
    // is printed as its number, as in "C 5".
    for (const auto& c : cases) {
        // The "x " prefix checks that keySignatureText appends to the line rather than replacing
        // it.
        std::string line = "x ";
        keySignatureText(c.data, line);
        EXPECT_EQ(line, "x " + c.text);
    }
}
