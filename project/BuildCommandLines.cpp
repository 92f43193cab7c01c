// SPDX-License-Identifier: Apache-2.0
#include "project/BuildCommandLines.h"

#include "generator/model/ProjectRecord.h"
#include "project/CommandQuoting.h"
#include "project/ProjectFiles.h"

namespace {

bool endsInSeparator(const std::string& folder)
{
    // Both '\\' and '/' count, so mixed paths are not joined with a second separator.
    return !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
}

std::string windowsPath(const std::string& folder, const std::string& piece)
{
    // "C:\p" and "a.c" give "C:\p\a.c"; "C:\p\" and "a.c" give the same.
    return endsInSeparator(folder) ? folder + piece : folder + "\\" + piece;
}

std::string quoted(const std::string& path)
{
    // Quotes inside the path are not escaped.
    return "\"" + path + "\"";
}

// The include folders go bare, with their final backslash, unless a blank
// makes them need quotes.
std::string includeOption(const std::string& location, const std::string& folder)
{
    if (location.find(' ') == std::string::npos)
        return "/I " + windowsPath(location, folder + "\\") + " ";
    return "/I " + quoted(windowsPath(location, folder)) + " ";
}

std::string compilerHead(const std::string& vcvars, const char* mode, const std::string& location)
{
    // The vcvars batch file and cl.exe are chained with & in one command, so the compiler sees the
    // environment it sets. mode is "" or "/c ".
    return quoted(vcvars) + " & cl.exe  " + mode + "/MD /W3 /I ./ " + includeOption(location, "lib\\include") +
           includeOption(location, "libxml2\\include");
}

std::string libraryPaths(const std::string& location)
{
    // Both library folders are always quoted, blanks or not.
    return " /LIBPATH:" + quoted(windowsPath(location, "lib\\bin\\win32")) + " tessaroMTD.lib wsock32.lib" +
           " /LIBPATH:" + quoted(windowsPath(location, "libxml2\\lib")) + " libxml2.lib";
}

std::string productPath(const CProjectRecord& project, const std::string& suffix)
{
    return quoted(windowsPath(project.location, project.name + suffix));
}

}  // namespace

std::string libraryCompileLine(const CProjectRecord& project, const std::string& vcvars)
{
    const std::string& location = project.location;
    // A DLL is compiled and linked in one cl.exe call. Otherwise cl.exe only compiles (/c) and
    // lib.exe builds the archive.
    if (project.libraryType == CProjectRecord::DllLibrary) {
        return compilerHead(vcvars, "", location) +
               "/O2 /D \"WIN32\" /D\"_DEBUG\" /D\"_WINDOWS\" /D \"_USRDLL\" /D \"API_EXPORTS\"  /D\"MBCS\" /Fe" +
               productPath(project, ".dll") + " " + productPath(project, "_api.c") +
               "  /link /nologo /DLL /subsystem:windows /incremental:no /machine:I386 " +
               libraryPaths(location);
    }
    // The librarian names its output after the object and puts it in the
    // current folder unless told where.
    return compilerHead(vcvars, "/c ", location) + "/O2 /D \"WIN32\" /D\"_DEBUG\" /D\"_WINDOWS\" /D\"_LIB\"  /D\"MBCS\" /Fo" +
           productPath(project, "S.obj") + " " + productPath(project, "_api.c") + "  & lib.exe /OUT:" +
           productPath(project, "S.lib") + " " + productPath(project, "S.obj") + " ";
}

namespace {

// A console program of the project: its source linked with the library's.
std::string programCompileLine(const CProjectRecord& project, const std::string& vcvars, const char* program, const char* source)
{
    // The program's source is compiled together with the library's _api.c source, and is linked
    // with the external libraries from libraryPaths.
    return compilerHead(vcvars, "", project.location) + "/D \"WIN32\" /D\"_DEBUG\" /D\"_CONSOLE\"  /D\"MBCS\" /Fe" +
           productPath(project, program) + " " + productPath(project, "_api.c") + " " +
           productPath(project, source) + "  /link /nologo /subsystem:console /incremental:no /machine:I386 " +
           libraryPaths(project.location);
}

}  // namespace

std::string demoCompileLine(const CProjectRecord& project, const std::string& vcvars)
{
    return programCompileLine(project, vcvars, "_demo.exe", "_api_demo.c");
}

std::string serverCompileLine(const CProjectRecord& project, const std::string& vcvars)
{
    return programCompileLine(project, vcvars, "_server.exe", "_server.c");
}

// The mingw-w64 lines run in the project folder and name its files relative
// to it. Everything the demo needs is linked in, so it runs without DLLs
// beside it.
namespace {

std::vector<std::string> gccHead(const std::string& gcc)
{
    // The compiler must stay first: gccLibrarySteps inserts "-shared" at index 1, right after it.
    return {gcc, "-std=gnu99", "-Wall", "-O2", "-DLIBXML_STATIC", "-I.", "-Ilib/include", "-Ilibxml2/include"};
}

void addLinkLibraries(std::vector<std::string>& arguments)
{
    // The libraries come after the sources, since the linker resolves from left to right; -static
    // goes last.
    arguments.insert(arguments.end(), {"-Llib/bin/win32", "-ltessaroMTD", "-Llibxml2/lib", "-lxml2", "-lws2_32",
                                       "-lsecur32", "-lcrypt32", "-lbcrypt", "-static"});
}

}  // namespace

std::string archiverBeside(const std::string& gcc)
{
    const std::size_t nameStart = folderOfPath(gcc).size();
    // rfind takes the last "gcc". One found only inside the folder part does not count, and plain
    // "ar" in the same folder is used instead.
    const std::size_t at = gcc.rfind("gcc");
    if (at == std::string::npos || at < nameStart)
        return gcc.substr(0, nameStart) + "ar";
    const std::size_t dot = gcc.find('.', at);
    // Any extension after "gcc" is kept: "x86_64-w64-mingw32-gcc.exe" gives
    // "x86_64-w64-mingw32-ar.exe". The dot is searched from "gcc" onward, so "gcc-12" gives plain
    // "ar".
    return gcc.substr(0, at) + "ar" + (dot == std::string::npos ? "" : gcc.substr(dot));
}

std::vector<CBuildStep> gccLibrarySteps(const CProjectRecord& project, const std::string& gcc)
{
    const std::string& name = project.name;
    std::vector<std::string> compile = gccHead(gcc);
    if (project.libraryType == CProjectRecord::DllLibrary) {
        compile.insert(compile.begin() + 1, "-shared");
        // --out-implib makes the linker write the import library under the name with ".lib".
        compile.insert(compile.end(), {"-o", name + ".dll", name + "_api.c", "-Wl,--out-implib," + name + ".lib"});
        addLinkLibraries(compile);
        return {CBuildStep{compile}};
    }
    compile.insert(compile.end(), {"-c", "-o", name + "S.obj", name + "_api.c"});
    // Two steps in order: compile to the object, then ar with "rcs" writes the archive with an
    // index.
    return {CBuildStep{compile}, CBuildStep{{archiverBeside(gcc), "rcs", name + "S.lib", name + "S.obj"}}};
}

namespace {

std::vector<CBuildStep> gccProgramSteps(const CProjectRecord& project, const std::string& gcc, const char* program, const char* source)
{
    std::vector<std::string> compile = gccHead(gcc);
    compile.insert(compile.end(), {"-o", project.name + program, project.name + "_api.c", project.name + source});
    addLinkLibraries(compile);
    return {CBuildStep{compile}};
}

}  // namespace

std::vector<CBuildStep> gccDemoSteps(const CProjectRecord& project, const std::string& gcc)
{
    return gccProgramSteps(project, gcc, "_demo.exe", "_api_demo.c");
}

std::vector<CBuildStep> gccServerSteps(const CProjectRecord& project, const std::string& gcc)
{
    return gccProgramSteps(project, gcc, "_server.exe", "_server.c");
}

std::vector<std::string> libraryProducts(const CProjectRecord& project)
{
    // The DLL list is replaced wholesale for any other library type, not added to.
    std::vector<std::string> suffixes{".dll", ".lib", ".exp", "_api.obj"};
    if (project.libraryType != CProjectRecord::DllLibrary)
        suffixes = {"S.lib", "S.obj"};
    std::vector<std::string> paths;
    for (const std::string& suffix : suffixes)
        paths.push_back(joinProjectPath(project.location, project.name + suffix));
    return paths;
}

std::string demoProduct(const CProjectRecord& project)
{
    return joinProjectPath(project.location, project.name + "_demo.exe");
}

std::string serverProduct(const CProjectRecord& project)
{
    return joinProjectPath(project.location, project.name + "_server.exe");
}

std::string makeRulesCopyLine(const std::string& appFolder, const std::string& location, bool windows)
{
    if (!windows)
        return "cp -f " + shellArgument(appFolder + "make/Make.rules") + " " + shellArgument(location);
    // A final backslash before the closing quote would escape it.
    const std::string target = endsInSeparator(location) ? location + "." : location;
    return "xcopy /Y " + quoted(appFolder + "make\\Make.rules") + " " + quoted(target);
}
