/*
 * Builds the name tables of the MIDI-text listing and the lookups that read them. Program names
 * are a literal list, while the drum and controller tables start from a numbered fallback that
 * withNames overwrites at the listed indices. The byte lookups widen each 128-entry table to 256
 * entries once, on first call, so any data byte can index them. manufacturerText turns the leading
 * ID bytes into a hex key and matches it against a fixed key table. keySignatureText maps a signed
 * sharp or flat count to a tonic letter through two letter strings.
 */
#include "miditext/nameTables.h"

#include <algorithm>

namespace miditext {

namespace {

// Fills every index from 0 to 127 with prefix, the decimal index and suffix, so prefix "Controller
// " gives "Controller 5" at index 5. withNames then overwrites the named entries.
NameTable numbered(std::string_view prefix, std::string_view suffix)
{
    NameTable t;
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = std::string(prefix) + std::to_string(i) + std::string(suffix);
    return t;
}

// One override for withNames. index must lie within 0 to 127, because it is converted to size_t
// and used to index the table directly.
struct Named {
    int index;
    std::string_view name;
};

// Takes the table by value and returns it modified, so the numbered fallback is replaced only at
// the given indices. If an index is repeated, the last name given wins.
NameTable withNames(NameTable t, std::initializer_list<Named> names)
{
    for (const Named& n : names)
        t[size_t(n.index)] = n.name;
    return t;
}

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// Uppercase hexadecimal without leading zeros ("0", "7", "41").
void appendHex(std::string& out, uint8_t b)
{
    // The high digit is written only for values of 16 and up, which drops a leading zero: 0x41
    // gives "41" and 0x07 gives "7".
    if (b >= 16)
        out += kHexDigits[b >> 4];
    out += kHexDigits[b & 15];
}

// Keys use the format manufacturerText builds: one hex number for a single-byte ID, or three
// blank-separated numbers for an ID that starts with zero. A lookup is a linear scan for an exact
// string match, so a key must be uppercase and written without leading zeros.
constexpr ManufacturerName kManufacturers[] = {
    {"0 0 1", "Warner New Media"}, {"0 0 7", "Digital Music Corp"}, {"0 0 8", "IOTA Systems"},
    {"0 0 9", "New England Digital"}, {"0 0 A", "Artisyn"}, {"0 0 B", "IVL Technologies"},
    {"0 0 C", "Southern Music Systems"}, {"0 0 D", "Lake Butler Sound Company"}, {"0 0 E", "Alesis"},
    {"0 0 41", "Microsoft"},
    {"1", "Sequential"}, {"2", "IDP"}, {"3", "Voyetra/Octave-Plateau"}, {"4", "Moog"},
    {"5", "Passport Designs"}, {"6", "Lexicon"}, {"7", "Kurzweil"}, {"8", "Fender"}, {"9", "Gulbransen"},
    {"A", "AKG Acoustics"}, {"B", "Voyce Music"}, {"C", "Waveframe Corp"}, {"D", "ADA Signal Processors"},
    {"E", "Garfield Electronics"}, {"F", "Ensoniq"}, {"10", "Oberheim"}, {"11", "Apple Computer"},
    {"12", "Grey Matter Response"}, {"13", "Digidesign"}, {"14", "Palm Tree Instruments"},
    {"15", "JL Cooper"}, {"16", "Lowrey"}, {"17", "Adams-Smith"}, {"18", "Emu Systems"},
    {"19", "Harmony Systems"}, {"1A", "ART"}, {"1B", "Baldwin"}, {"1C", "Eventide"},
    {"1D", "Inventronics"}, {"1F", "Clarity"}, {"20", "Passac"}, {"21", "SIEL (Italy)"},
    {"22", "Synthaxe (UK)"}, {"24", "Hohner (Germany)"}, {"25", "Twister"}, {"26", "Solton"},
    {"27", "Jellinghaus MS (Germany)"}, {"28", "Soutworth Music Systems"}, {"29", "PPG (Germany)"},
    {"2A", "JEN"}, {"2B", "SSL Limited (UK)"}, {"2C", "Audio Vertrieb-P.Struven"},
    {"2F", "Elka/General Music"}, {"30", "Dynacord"}, {"33", "Clavia Digital Instruments"},
    {"34", "Audio Architecture"}, {"35", "GeneralMusic Corp"}, {"39", "Soundcraft Electronics"},
    {"3B", "Wersi"}, {"3C", "Avab Electronik Ab (Sweden)"}, {"3D", "Digigram"},
    {"3E", "Waldorf Electronics Gmbh"}, {"3F", "Quasimidi"}, {"40", "Kawai"}, {"41", "Roland"},
    {"42", "Korg"}, {"43", "Yamaha"}, {"44", "Casio"}, {"46", "Kamiya Studio"}, {"47", "Akai"},
    {"48", "Japan Victor"}, {"49", "Mesosha"}, {"4A", "Hoshino Gakki"}, {"4B", "Fujitsu Elect"},
    {"4C", "Sony"}, {"4D", "Nisshin Onpa"}, {"4E", "TEAC"}, {"50", "Matsushita Electric"},
    {"51", "Fostex"}, {"52", "Zoom"}, {"53", "Midori Electronics"},
    {"54", "Matsushita Communication Industrial"}, {"55", "Suzuki Musical Inst. Mfg."},
};

} // namespace

// Indexed by program number, 0 to 127. Any names missing at the end of this brace list would be
// left as empty strings.
const NameTable ProgramNames = {
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
    "Rhodes Piano", "Chorused Piano", "Harpsichord", "Clavinet", "Celesta", "Glockenspiel",
    "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular Bells", "Dulcimer", "Hammond Organ",
    "Percussive Organ", "Rock Organ", "Church Organ", "Reed Organ", "Accordion", "Harmonica",
    "Tango Accordion", "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)",
    "Electric Guitar (clean)", "Electric Guitar (muted)", "Overdriven Guitar", "Distortion Guitar",
    "Guitar Harmonics", "Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)",
    "Fretless Bass", "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2", "Violin", "Viola",
    "Cello", "Contrabass", "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani",
    "String Ensemble 1", "String Ensemble 2", "SynthStrings 1", "SynthStrings 2", "Choir Aahs",
    "Voice Oohs", "Synth Voice", "Orchestra Hit", "Trumpet", "Trombone", "Tuba", "Muted Trumpet",
    "French Horn", "Brass Section", "Synth Brass 1", "Synth Brass 2", "Soprano Sax", "Alto Sax",
    "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon", "Clarinet", "Piccolo", "Flute",
    "Recorder", "Pan Flute", "Bottle Blow", "Shakuhachi", "Whistle", "Ocarina", "Lead 1 (square)",
    "Lead 2 (sawtooth)", "Lead 3 (calliope lead)", "Lead 4 (chiff lead)", "Lead 5 (charang)",
    "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)", "Pad 1 (new age)", "Pad 2 (warm)",
    "Pad 3 (polysynth)", "Pad 4 (choir)", "Pad 5 (bowed)", "Pad 6 (metallic)", "Pad 7 (halo)",
    "Pad 8 (sweep)", "FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)",
    "FX 5 (brightness)", "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)", "Sitar", "Banjo",
    "Shamisen", "Koto", "Kalimba", "Bagpipe", "Fiddle", "Shanai", "Tinkle Bell", "Agogo",
    "Steel Drums", "Woodblock", "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
    "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet", "Telephone Ring", "Helicopter",
    "Applause", "Gunshot",
};

// Starts from "Undefined rhythm sound (n)" at every note and then names 27 to 87, so all notes
// outside that range keep their numbered form.
const NameTable DrumNames = withNames(numbered("Undefined rhythm sound (", ")"), {
    {27, "High Q"}, {28, "Slap"}, {29, "Scratch Push"}, {30, "Scratch Pull"}, {31, "Sticks"},
    {32, "Square Click"}, {33, "Metronome Click"}, {34, "Metronome Bell"}, {35, "Acoustic Bass Drum"},
    {36, "Bass Drum 1"}, {37, "Side Stick"}, {38, "Acoustic Snare"}, {39, "Hand Clap"},
    {40, "Electric Snare"}, {41, "Low Floor Tom"}, {42, "Close Hi-Hat"}, {43, "High Floor Tom"},
    {44, "Pedal Hi-Hat"}, {45, "Low Tom"}, {46, "Open Hi-Hat"}, {47, "Low-Mid Tom"}, {48, "Hi-Mid Tom"},
    {49, "Crash Cymbal 1"}, {50, "High Tom"}, {51, "Ride Cymbal 1"}, {52, "Chinese Cymbal"},
    {53, "Ride Bell"}, {54, "Tambourine"}, {55, "Splash Cymbal"}, {56, "Cowbell"},
    {57, "Crash Cymbal 2"}, {58, "Vibraslap"}, {59, "Ride Cymbal 2"}, {60, "Hi Bongo"},
    {61, "Low Bongo"}, {62, "Mute Hi Conga"}, {63, "Open Hi Conga"}, {64, "Low Conga"},
    {65, "High Timbale"}, {66, "Low Timbale"}, {67, "High Agogo"}, {68, "Low Agogo"}, {69, "Cabasa"},
    {70, "Maracas"}, {71, "Short Whistle"}, {72, "Long Whistle"}, {73, "Short Guiro"},
    {74, "Long Guiro"}, {75, "Claves"}, {76, "Hi Wood Block"}, {77, "Low Wood Block"},
    {78, "Mute Cuica"}, {79, "Open Cuica"}, {80, "Mute Triangle"}, {81, "Open Triangle"},
    {82, "Shaker"}, {83, "Jingle Bell"}, {84, "Belltree"}, {85, "Castanets"}, {86, "Mute Surdo"},
    {87, "Open Surdo"},
});

// Controllers not listed here keep the numbered form "Controller n".
const NameTable ControllerNames = withNames(numbered("Controller ", ""), {
    {0, "Bank select, MSB"}, {1, "Modulation MSB"}, {2, "Breath controller, MSB"},
    {4, "Foot controller, MSB"}, {5, "Portamento time, MSB"}, {6, "Data entry, MSB"},
    {7, "Channel Volume"}, {8, "Balance"}, {10, "Pan"}, {11, "Expression controller, MSB"},
    {12, "Effect control 1, MSB"}, {13, "Effect control 2, MSB"},
    {16, "General purpose controller 1, MSB"}, {17, "General purpose controller 2, MSB"},
    {18, "General purpose controller 3, MSB"}, {19, "General purpose controller 4, MSB"},
    {32, "Bank select, LSB"}, {33, "Modulation LSB"}, {34, "Breath controller, LSB"},
    {36, "Foot controller, LSB"}, {37, "Portamento time, LSB"}, {38, "Data entry, LSB"},
    {39, "Channel Volume, LSB"}, {40, "Balance, LSB"}, {42, "Pan, LSB"},
    {43, "Expression controller, LSB"}, {44, "Effect control 1, LSB"}, {45, "Effect control 2, LSB"},
    {48, "General purpose controller 1, LSB"}, {49, "General purpose controller 2, LSB"},
    {50, "General purpose controller 3, LSB"}, {51, "General purpose controller 4, LSB"},
    {64, "Damper Pedal (Sustain)"}, {65, "Portamento Switch"}, {66, "Sostenuto"}, {67, "Soft Pedal"},
    {69, "Sustain Hold 2"}, {71, "Harmonic Content"}, {72, "Release Time"}, {73, "Attack Time"},
    {74, "Brightness"}, {80, "General purpose controller 5"}, {81, "General purpose controller 6"},
    {82, "General purpose controller 7"}, {83, "General purpose controller 8"},
    {84, "Portamento control"}, {91, "Effect 1 (Reverb Send Level)"},
    {92, "Effect 2 (Tremolo Depth)"}, {93, "Effect 3 (Chorus Send Level)"},
    {94, "Effect 4 (Detune Depth)"}, {95, "Effect 5 (Phaser Depth)"}, {96, "Data Increment"},
    {97, "Data Decrement"}, {98, "Select non-registered parameter, MSB"},
    {99, "Select non-registered parameter, LSB"}, {100, "Select registered parameter, LSB"},
    {101, "Select registered parameter, MSB"}, {120, "All Sounds Off"},
    {121, "Reset All Controllers"}, {123, "All Notes Off"}, {124, "Omni Mode Off"},
    {125, "Omni Mode On"}, {126, "Mono Mode"}, {127, "Poly Mode"},
});

// A read-only view over the constant key table, so callers can search it without a copy.
const std::span<const ManufacturerName> ManufacturerNames(kManufacturers);

namespace {

// A table extended to every byte value.
using ByteTable = std::array<std::string, 256>;

// Copies the 128 entries and numbers 128 to 255 with the same prefix and suffix. With the drum
// prefix, a data byte of 200 reads "Undefined rhythm sound (200)".
ByteTable extended(const NameTable& table, std::string_view prefix, std::string_view suffix)
{
    ByteTable t;
    std::copy(table.begin(), table.end(), t.begin());
    for (size_t i = table.size(); i < t.size(); ++i)
        t[i] = std::string(prefix) + std::to_string(i) + std::string(suffix);
    return t;
}

} // namespace

const std::string& programName(uint8_t program)
{
    // Built once, on the first call, as a function-local static, so the returned references stay
    // valid. The empty prefix and suffix make program 130 read as the bare "130".
    static const ByteTable names = extended(ProgramNames, "", "");
    return names[program];
}

const std::string& drumName(uint8_t note)
{
    // The same prefix and suffix as DrumNames' fallback, so unnamed notes read alike below and
    // above 128.
    static const ByteTable names = extended(DrumNames, "Undefined rhythm sound (", ")");
    return names[note];
}

const std::string& controllerName(uint8_t controller)
{
    static const ByteTable names = extended(ControllerNames, "Controller ", "");
    return names[controller];
}

std::string manufacturerText(std::string_view& data)
{
    if (data.empty())
        return {};
    const uint8_t first = uint8_t(data[0]);
    if (first > 0x7C)   // non-commercial and universal IDs stay in the data
        return {};
    // The key is built in the table's format: hex bytes without leading zeros, separated by
    // blanks.
    std::string key;
    appendHex(key, first);
    size_t used = 1;
    // A first byte of zero marks a three-byte ID, so up to two more bytes join the key. If the
    // data ends first, the shorter key is used: data 00 20 gives the key "0 20".
    if (first == 0) {
        for (; used < 3 && used < data.size(); ++used) {
            key += ' ';
            appendHex(key, uint8_t(data[used]));
        }
    }
    // Only the bytes that formed the key are consumed, and the rest of the payload stays for the
    // caller.
    data.remove_prefix(used);
    const auto hit = std::find_if(ManufacturerNames.begin(), ManufacturerNames.end(),
                                   [&](const ManufacturerName& m) { return m.key == key; });
    // An unknown ID still yields a line, with the key in place of a name. Bytes 00 20 1F give the
    // unlisted key "0 20 1F", so the result is "Manufacturer ID: 0 20 1F".
    return "Manufacturer ID: " + std::string(hit != ManufacturerNames.end() ? hit->name : key);
}

void keySignatureText(std::string_view data, std::string& line)
{
    // The tonic for seven flats to seven sharps: a major key and its
    // relative minor share the signature, the minor's tonic lying a minor
    // third lower (three flats: E-flat major or C minor).
    static constexpr std::string_view kMajorLetters = "CGDAEBFCGDAEBFC";
    static constexpr std::string_view kMinorLetters = "AEBFCGDAEBFCGDA";
    // k indexes the letter strings: 0 is seven flats, 7 is no accidentals and 14 is seven sharps.
    // A byte of 0 gives k 7, which is C Major or A Minor. FDh is 253, giving k 260, and
    // subtracting 256 gives 4: E-Flat Major or C Minor.
    int k = uint8_t(data[0]) + 7;
    if (k > 14)
        k -= 256;   // the count is a signed byte: FDh is three flats
    const uint8_t mode = uint8_t(data[1]);
    // Only mode 1 uses the minor letters and ranges; every other mode value uses the major ones.
    const bool minor = mode == 1;
    line += "Key signature: ";
    // A byte past seven sharps, such as 08h, gives k 15 and then -241, and one below seven flats,
    // such as F0h, gives -9. Both fail this test and read "Unknown".
    if (k >= 0 && k <= 14) {
        line += (minor ? kMinorLetters : kMajorLetters)[size_t(k)];
        // Major: C-flat to A-flat (k 0 to 5) are flat, F-sharp and
        // C-sharp (k 13, 14) sharp. Minor: A-flat to B-flat (k 0 to 2)
        // are flat, F-sharp to A-sharp (k 10 to 14) sharp.
        if (k <= (minor ? 2 : 5))
            line += "-Flat";
        else if (k >= (minor ? 10 : 13))
            line += "-Sharp";
    } else {
        line += "Unknown";
    }
    line += ' ';
    // The mode word is chosen apart from the key, so mode 2 with no accidentals reads "C 2".
    if (mode == 0)
        line += "Major";
    else if (minor)
        line += "Minor";
    else
        line += std::to_string(mode);
}

} // namespace miditext
