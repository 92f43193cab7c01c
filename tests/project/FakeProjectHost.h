// SPDX-License-Identifier: Apache-2.0
#pragma once

// A host for the project commands that keeps its tabs in a list and writes
// every call it gets into a log, one line each.

#include "project/ProjectHost.h"

#include <functional>
#include <string>
#include <vector>

namespace gentest {

class FakeProjectHost : public CProjectHost {
public:
    // Fields are in brace-initialization order. {caption, visible, text} therefore leaves
    // changedOnDisk false and modified true.
    struct Tab {
        std::string caption;
        bool visible = true;
        std::string text;
        bool changedOnDisk = false; // the file changed since the tab loaded it
        // Starts true, so a tab added with only caption, visibility and text counts as edited and
        // the save logic writes it.
        bool modified = true;
    };

    // Every index goes through tabs.at, so an index outside the list throws std::out_of_range and
    // fails the test instead of reading past the list.
    int tabCount() const override { return static_cast<int>(tabs.size()); }
    std::string tabCaption(int index) const override { return tabs.at(index).caption; }
    bool tabVisible(int index) const override { return tabs.at(index).visible; }
    void replaceTabText(int index, const std::string& text) override
    {
        tabs.at(index).text = text;
        log.push_back("replace " + tabs.at(index).caption);
    }
    // Nothing is written to disk; the call is only logged, so files keep whatever bytes the test
    // wrote there.
    bool saveTab(int index, const std::string& path) override
    {
        log.push_back("save " + tabs.at(index).caption + " to " + path);
        return true;
    }
    bool tabModified(int index) const override { return tabs.at(index).modified; }
    std::string tabFileText(int index) const override { return tabs.at(index).text; }
    // The path is ignored; the answer comes only from the tab's changedOnDisk flag.
    bool tabFileChangedOnDisk(int index, const std::string&) const override { return tabs.at(index).changedOnDisk; }
    void markTabSaved(int index, const std::string& path) override
    {
        log.push_back("unchanged " + tabs.at(index).caption + " in " + path);
    }
    // The file is not read. Both flags are cleared, so later saves treat the tab as untouched.
    bool reloadTab(int index, const std::string& path) override
    {
        log.push_back("reload " + tabs.at(index).caption + " from " + path);
        tabs.at(index).changedOnDisk = false;
        tabs.at(index).modified = false;
        return true;
    }
    ChangedFileAnswer askChangedFile(const std::string& path) override
    {
        log.push_back("ask changed " + path);
        return changedFileAnswer;
    }
    // Erasing shifts every later tab down by one index.
    void closeTab(int index) override
    {
        log.push_back("close " + tabs.at(index).caption);
        tabs.erase(tabs.begin() + index);
    }
    // The empty check is needed because find("") returns 0 and would fail every open. The caption
    // is the part after the last '/' or '\'. With neither, npos + 1 wraps to 0 and the whole path
    // becomes the caption.
    bool openDocument(const std::string& path) override
    {
        log.push_back("open " + path);
        if (path.find(failOpening) != std::string::npos && !failOpening.empty())
            return false;
        tabs.push_back({path.substr(path.find_last_of("/\\") + 1), true, std::string()});
        return true;
    }
    void refreshTabs() override { log.push_back("refresh"); }
    void addRecentFile(const std::string& path) override { log.push_back("recent " + path); }
    void setOutput(const std::string& text) override
    {
        output = text;
        log.push_back("output " + text);
    }
    void appendOutput(const std::string& text) override
    {
        output += text;
        log.push_back("append " + text);
    }
    void showError(const std::string& text, const std::string& caption) override
    {
        log.push_back("error " + caption + " " + text);
    }
    std::string askSolutionPath(const std::string& folder) override
    {
        log.push_back("ask " + folder);
        return answer;
    }
    // starts alone decides whether a process counts as started; nothing runs.
    bool startProcess(const std::string& commandLine) override
    {
        log.push_back("start " + commandLine);
        return starts;
    }
    // A job ends at once with buildOutcome (its program the job's last, unless set), after
    // building, when set, made what the programs would have made.
    bool runBuild(CBuildJob job) override
    {
        // The shell line is appended after ": " only when it is not empty; gcc jobs carry steps
        // instead.
        log.push_back("build in " + job.folder + (job.shellLine.empty() ? "" : ": " + job.shellLine));
        // The job is recorded before the buildsRun check, so a refused build still appears in
        // jobs.
        jobs.push_back(job);
        if (!buildsRun)
            return false;
        if (building)
            building(job);
        CBuildOutcome outcome = buildOutcome;
        // With no program set, the outcome names the first argument of the job's last step. For a
        // compile-and-archive library job that is the archiver.
        if (outcome.program.empty() && !job.steps.empty())
            outcome.program = job.steps.back().arguments.front();
        // finished runs synchronously inside runBuild, so the command has its outcome before
        // runBuild returns.
        job.finished(outcome);
        return true;
    }
    std::string applicationFolder() const override { return appFolder; }

    std::vector<Tab> tabs;
    std::vector<std::string> log;
    std::string output;
    std::string answer;      // what the open dialog returns
    std::string failOpening; // a path containing it does not open
    bool starts = true;
    ChangedFileAnswer changedFileAnswer = ChangedFileAnswer::Cancel;
    // String-literal concatenation appends "/runtime/" to the source folder macro.
    std::string appFolder = KELVANE_SOURCE_DIR "/runtime/";
    std::vector<CBuildJob> jobs;
    bool buildsRun = true;
    // The tests use the fields as started, the failure message, the program and the exit code; the
    // default is started with code 0.
    CBuildOutcome buildOutcome{true, "", "", 0};
    // Runs before the outcome is delivered, so it can create files the command checks for
    // afterwards.
    std::function<void(const CBuildJob&)> building;
};

} // namespace gentest
