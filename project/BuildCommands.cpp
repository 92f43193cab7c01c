// SPDX-License-Identifier: Apache-2.0
// Compile, Compile Demo, Run Demo and Generate Makefile. The compilers and
// the demo run through the host, which shows their output as it comes; the
// output pane ends with what became of the run.

#include "project/ProjectCommands.h"

#include "project/BuildCommandLines.h"
#include "generator/emit/CMakeListsText.h"
#include "generator/emit/MakefileText.h"
#include "generator/emit/TextBuffer.h"
#include "project/CommandQuoting.h"
#include "project/ProjectFiles.h"
#include "project/ProjectHost.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

const char* const Compiled = "Successfully Compiled";
const char* const NotStarted = "Compiling failed: the compiler could not be started";
const char* const MakefileStart = "Start Generating Makefile...\r\n";

// CMake's build file beside the Makefile: the same build for CMake users.
bool writeCMakeListsFile(const CProjectRecord& project, const std::string& path, const DocumentWriter& writeFile)
{
    CTextBuffer text;
    writeCMakeLists(project, text);
    return writeDocumentText(writeFile, path, text.text());
}

// Make.rules as the program carries it; false with why in failure.
bool copyMakeRules(const std::string& rules, const std::string& target, const DocumentWriter& writeFile,
                   std::string& failure)
{
    errno = 0;
    std::ifstream in(rules, std::ios::binary);
    if (!in) {
        failure = std::generic_category().message(errno != 0 ? errno : EIO);
        return false;
    }
    // From its start each time: a writer may ask for the text twice.
    if (writeFile(target, [&](std::ostream& out) {
            in.clear();
            in.seekg(0);
            copyDocumentStream(in, out);
        }) && !in.bad())
        return true;
    failure = "cannot write " + target;
    return false;
}

#ifdef _WIN32
const bool WindowsHost = true;
#else
const bool WindowsHost = false;
#endif

bool isFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string fileNameOf(const std::string& path)
{
    return path.substr(folderOfPath(path).size());
}

// The lines the output pane shows before the programs' own output.
std::string commandText(const CBuildJob& job)
{
    if (!job.shellLine.empty())
        return "> " + job.shellLine + "\r\n";
    std::string text;
    for (const CBuildStep& step : job.steps)
        text += "> " + windowsCommandLine(step.arguments) + "\r\n";
    return text;
}

// The last line of a compile: success only when the compiler said so and
// left its product.
std::string compileVerdict(const CBuildOutcome& outcome, const std::string& product)
{
    if (!outcome.started)
        return std::string("Compiling failed: ") + outcome.failure;
    const std::string compiler = outcome.program.empty() ? "the compiler" : fileNameOf(outcome.program);
    if (outcome.exitCode != 0)
        return "Compiling failed: " + compiler + " exited with code " + std::to_string(outcome.exitCode);
    if (!isFile(product))
        return "Compiling failed: " + compiler + " exited with code 0 but " + product + " was not made";
    return Compiled;
}

// New Project leaves the sources empty until Generate Code writes them: compiled, they would make
// a library of nothing and the Output pane would call it a success.
bool holdsCode(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return !error && size > 0;
}

}  // namespace

bool CProjectCommands::sourceGenerated()
{
    const std::string source = joinProjectPath(project_->location, project_->name + "_api.c");
    if (holdsCode(source))
        return true;
    host_.setOutput("Compiling failed: " + source + " holds no code yet. Build, Generate Code writes it.");
    return false;
}

bool CProjectCommands::compilerLocated()
{
    if (compiler_ == Compiler::MingwGcc) {
        if (isFile(gccPath_))
            return true;
        host_.setOutput(gccPath_.empty() ? std::string("Compiling failed: no mingw-w64 gcc is set in Options.")
                                         : "Compiling failed: the compiler " + gccPath_ + " was not found.");
        return false;
    }
    if (!compilerPath_.empty())
        return true;
    host_.showError("vc++ file vcvars32.bat must be located before compile! ", "ERROR!");
    return false;
}

bool CProjectCommands::start(const std::string& commandLine, const char* success, const char* failure)
{
    const bool started = host_.startProcess(commandLine);
    host_.setOutput(started ? success : failure);
    return started;
}

bool CProjectCommands::startCompile(CBuildJob job, const std::string& product, const std::function<void(bool built)>& built)
{
    job.folder = project_->location;
    host_.setOutput("Compiling " + product + "\r\n" + commandText(job));
    job.finished = [this, product, built](const CBuildOutcome& outcome) {
        const std::string verdict = compileVerdict(outcome, product);
        host_.appendOutput(verdict);
        if (built)
            built(verdict == Compiled);
    };
    if (host_.runBuild(std::move(job)))
        return true;
    host_.appendOutput(NotStarted + std::string(": a build is still running"));
    return false;
}

bool CProjectCommands::onCompile()
{
    if (!project_ || !compilerLocated() || !onFileSave() || !sourceGenerated())
        return false;
    const std::vector<std::string> products = libraryProducts(*project_);
    for (const std::string& product : products)
        std::remove(product.c_str());
    CBuildJob job;
    if (compiler_ == Compiler::MingwGcc)
        job.steps = gccLibrarySteps(*project_, gccPath_);
    else
        job.shellLine = libraryCompileLine(*project_, compilerPath_);
    return startCompile(std::move(job), products.front());
}

bool CProjectCommands::compileProgram(const std::string& product, GccSteps gccSteps, CompileLine compileLine,
                                      const std::function<void(bool built)>& built)
{
    if (!project_ || !compilerLocated())
        return false;
    std::remove(product.c_str());
    if (!onFileSave() || !sourceGenerated())
        return false;
    CBuildJob job;
    if (compiler_ == Compiler::MingwGcc)
        job.steps = gccSteps(*project_, gccPath_);
    else
        job.shellLine = compileLine(*project_, compilerPath_);
    return startCompile(std::move(job), product, built);
}

bool CProjectCommands::onCompileDemo()
{
    return project_ && compileProgram(demoProduct(*project_), gccDemoSteps, demoCompileLine);
}

bool CProjectCommands::compileServer(const std::function<void(bool built)>& built)
{
    return project_ && compileProgram(serverProduct(*project_), gccServerSteps, serverCompileLine, built);
}

bool CProjectCommands::onRunDemo()
{
    if (!project_)
        return false;
    const std::string demo = demoProduct(*project_);
    if (!isFile(demo)) {
        host_.setOutput("There is no demo to run: " + demo + " does not exist. Compile Demo builds it.");
        return false;
    }
    CBuildJob job;
    job.folder = project_->location;
    // Its server thread takes any free port, so that a busy one cannot fail the run.
    job.steps = {CBuildStep{{demo, "0"}}};
    host_.setOutput("Running " + demo + "\r\n");
    job.finished = [this](const CBuildOutcome& outcome) {
        host_.appendOutput(outcome.started ? fileNameOf(outcome.program) + " exited with code " + std::to_string(outcome.exitCode)
                                           : "Running failed: " + outcome.failure);
    };
    if (host_.runBuild(std::move(job)))
        return true;
    host_.appendOutput("Running failed: a build is still running");
    return false;
}

bool CProjectCommands::writeMakefileFile(std::string& path, const DocumentWriter& writeFile)
{
    host_.setOutput(MakefileStart);
    files_.makefile.clear();
    writeMakefile(*project_, files_.makefile);
    path = joinProjectPath(project_->location, "Makefile");
    const std::string cmake = joinProjectPath(project_->location, "CMakeLists.txt");
    if (!writeDocumentText(writeFile, path, files_.makefile.text())) {
        host_.showError("The file " + path + " could not be written.", "ERROR!");
        return false;
    }
    if (writeCMakeListsFile(*project_, cmake, writeFile))
        return true;
    host_.showError("The file " + cmake + " could not be written.", "ERROR!");
    return false;
}

bool CProjectCommands::onGenerateMakefile()
{
    std::string path;
    if (!project_ || !writeMakefileFile(path, documentFileWriter()))
        return false;
    const std::string done = MakefileStart + path + " Successfully be Generated.";
    const std::string copy = makeRulesCopyLine(host_.applicationFolder(), project_->location, WindowsHost);
    return start(copy, done.c_str(), (done + "\r\nMake.rules could not be copied beside it.").c_str());
}

bool CProjectCommands::generateMakefileFiles()
{
    return generateMakefileFiles(documentFileWriter());
}

bool CProjectCommands::generateMakefileFiles(const DocumentWriter& writeFile)
{
    std::string path;
    if (!project_ || !writeMakefileFile(path, writeFile))
        return false;
    const std::string rules = joinProjectPath(joinProjectPath(host_.applicationFolder(), "make"), "Make.rules");
    std::string failure;
    if (!copyMakeRules(rules, joinProjectPath(project_->location, "Make.rules"), writeFile, failure)) {
        host_.showError("Make.rules could not be copied from " + rules + ": " + failure, "ERROR!");
        return false;
    }
    host_.setOutput(MakefileStart + path + " Successfully be Generated.");
    return true;
}
