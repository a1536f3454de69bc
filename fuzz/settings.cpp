// The settings reader: any file text gives a store whose written file reads
// back to the same store, and writing that again gives the same bytes.
#include "fuzzSupport.h"

#include "settings/iniFile.h"

namespace {

bool anyDirExists(const QString&)
{
    return true;
}

SettingsStore defaults()
{
    return startupDefaults(19200, 14400, QStringLiteral("/home/user/midi"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SettingsStore store = defaults();
    const SettingsReadResult first = applySettingsText(store, fuzzsupport::bytesOf(data, size), anyDirExists);
    FUZZ_CHECK(first.complete || first.stopLine > 0);

    const std::string written = settingsText(store);
    SettingsStore again = defaults();
    const SettingsReadResult second = applySettingsText(again, written, anyDirExists);
    FUZZ_CHECK(second.complete);
    FUZZ_CHECK(again == store);
    FUZZ_CHECK(settingsText(again) == written);
    return 0;
}
