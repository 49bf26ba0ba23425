/*
 * Turns a CrashData into crashinfo.txt and backtraces into text. An address in the program itself
 * is looked up in the symbol file beside the executable; other addresses, and those not found
 * there, are described by what the dynamic linker knows. Text is built in fixed buffers and goes
 * straight to write(). The symbol file is kept once loaded, so the report and the dialog's text
 * share it.
 */
#include "arch/Host/CrashReport.h"

#include "arch/Host/SymbolFile.h"
#include "arch/Host/SystemUtil.h"
#include "core/CoreLog.h"
#include "core/CoreThreads.h"
#include "core/ProductInfo.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdarg>
#include <cstdio>

namespace
{
// CrashDialog.cpp splits the stack text at this same sequence.
constexpr const char* EOL = "\r\n";

using Path = FixedText<PATH_MAX>;

PRINTF_FORMAT(1, 2) FixedText<1024> Format(const char* szFormat, ...)
{
    char szLine[1024];
    va_list arguments;
    va_start(arguments, szFormat);
    vsnprintf(szLine, sizeof(szLine), szFormat, arguments);
    va_end(arguments);
    return FixedText<1024>() << szLine;
}

// "/a/b/game" gives "/a/b/". Without a slash, npos + 1 wraps to 0 and the folder is empty.
std::string_view GetFolder(std::string_view sPath)
{
    return sPath.substr(0, sPath.rfind('/') + 1);
}

// Cuts at the first dot: "/lib/libc.so.6" gives "libc".
std::string_view GetStem(std::string_view sPath)
{
    const std::string_view sName = sPath.substr(GetFolder(sPath).size());
    return sName.substr(0, sName.find('.'));
}

Dl_info FindModule(const void* pAddress)
{
    // Zeroed, so that an address in no module leaves null fields for DescribeFrame to test.
    Dl_info module = {};
    dladdr(pAddress, &module);
    return module;
}

FixedText<1024> DescribeFrame(const void* pAddress, const SymbolFile& symbols)
{
    const Dl_info module = FindModule(pAddress);
    const auto iAddress = reinterpret_cast<uintptr_t>(pAddress);
    const auto iBase = reinterpret_cast<uintptr_t>(module.dli_fbase);

    // EOL lies in the program's own image, so its module is the one that the symbol file
    // describes.
    if (module.dli_fbase == FindModule(&EOL).dli_fbase)
        if (const char* szName = symbols.Find(iAddress - iBase))
            return Format("%08x: %s", unsigned(iAddress - iBase), szName);

    FixedText<256> name;
    name << (module.dli_fname ? GetStem(module.dli_fname) : "???");
    if (!module.dli_sname)
        return Format("%08lx: %s!%08lx", iAddress, name.c_str(), iBase);

    const auto iSymbol = reinterpret_cast<uintptr_t>(module.dli_saddr);
    // With base 1000, symbol f at 1200 and address 1234 in libx, all hexadecimal: "00001234:
    // libx!f [00001000+200+34]".
    return Format("%08lx: %s!%s [%08lx+%lx+%lx]", iAddress, name.c_str(), module.dli_sname, iBase, iSymbol - iBase,
                  iAddress - iSymbol);
}

class ReportFile
{
public:
    ReportFile()
    {
        Path path;
        path << GetFolder(GetExecutablePath()) << "../crashinfo.txt";
        // If this fails, the writes fail too and the report is dropped without a word.
        m_iFile = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    ~ReportFile() { close(m_iFile); }

    ReportFile& operator<<(std::string_view s)
    {
        // write may take only part: of 100 bytes with 60 taken, the next turn sends 40. An error
        // gives up the rest.
        for (ssize_t iWritten; !s.empty() && (iWritten = write(m_iFile, s.data(), s.size())) > 0;)
            s.remove_prefix(iWritten);
        return *this;
    }

    ReportFile& operator<<(const Backtrace& backtrace)
    {
        // These 64 KB come from the stack of the handler, which must have room for them.
        BacktraceText text;
        DescribeBacktrace(backtrace, text);
        return *this << text;
    }

private:
    int m_iFile;
};
} // namespace

bool DescribeBacktrace(const Backtrace& backtrace, BacktraceText& out)
{
    static SymbolFile symbols;
    Path path;
    path << GetFolder(GetExecutablePath()) << GetStem(GetExecutablePath()) << ".vdi";

    if (!symbols.IsLoaded() && !symbols.Load(path.c_str()))
    {
        out << Format("Could not open debug resource file (%s).", path.c_str()) << EOL;
        return false;
    }
    // Offsets from another build would name the wrong functions.
    if (symbols.GetBuildNumber() != BUILD_NUMBER)
    {
        out << Format(
                   "Incorrect %s file (build %d, expected %d) for this version of Torvell 2 -- call stack unavailable.",
                   path.c_str(), symbols.GetBuildNumber(), BUILD_NUMBER)
            << EOL;
        return false;
    }

    for (size_t i = 0; backtrace[i]; ++i)
        out << DescribeFrame(backtrace[i], symbols) << EOL;
    return true;
}

void WriteCrashReport(const CrashData& crash)
{
    // Each part is written at once, so what came before a hang or a second fault is kept.
    ReportFile file;
    file << Format("%s crash report (build %d)\r\n--------------------------------------\r\n", PRODUCT_NAME_VER,
                   BUILD_NUMBER)
         << EOL;
    file << crash.reason << EOL << EOL;
    file << GetCheckpointLogs(EOL) << EOL;
    file << crash.backtrace << EOL;

    // Only the places counted are filled; without a deadlock there are none.
    for (auto thread : std::span(crash.otherThreads).first(crash.iOtherThreads))
        file << Format("Thread %s:", thread.name.c_str()) << EOL << EOL << thread.backtrace << EOL;

    file << "Static log:" << EOL << CoreLog::GetStaticLog() << CoreLog::GetKeyedLines() << EOL;
    file << "Partial log:" << EOL;
    for (int i = 0; const char* szLine = CoreLog::GetRecentLog(i); ++i)
        file << szLine << EOL;
    file << EOL << "-- End of report" << EOL;
}
