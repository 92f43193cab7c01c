// SPDX-License-Identifier: Apache-2.0
// The demo's sample messages of a service, as demo_samples.c wrote them, checked against the
// service's schemas by the check the call window makes (elements, their order and counts,
// attributes and values within their types and facets).
//   demo_samples_check WSDL SCHEMA_FOLDER DIR
// A message passes when it fits an operation of its name and SOAP version (names may repeat
// across port types); messages of use="encoded" operations are not literal schema instances and
// are left out. Prints each problem with its file and the count of messages checked; exits 1 on
// a problem or when no sample file was there, 2 when the document cannot be read.
#include "generator/model/ServiceView.h"
#include "project/call/CallService.h"
#include "project/call/RequestCheck.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// What a file's name says: N.VERSION.LABEL.request.xml or N.VERSION.LABEL.response.xml.
struct SampleFile {
    std::string operation; // the label up to its first space
    int version = 0;
    int direction = -1; // 0 request, 1 response
};

bool parseName(const std::string& name, SampleFile& file)
{
    const std::size_t first = name.find('.');
    const std::size_t second = first == std::string::npos ? first : name.find('.', first + 1);
    if (second == std::string::npos)
        return false;
    file.version = std::atoi(name.substr(first + 1, second - first - 1).c_str());
    const std::string label = name.substr(second + 1);
    for (const auto& [suffix, direction] : {std::pair<std::string, int>{".request.xml", 0}, {".response.xml", 1}}) {
        if (label.size() > suffix.size() && label.compare(label.size() - suffix.size(), suffix.size(), suffix) == 0) {
            file.direction = direction;
            file.operation = label.substr(0, std::min(label.find(' '), label.size() - suffix.size()));
        }
    }
    return file.direction >= 0;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class SampleChecker {
public:
    explicit SampleChecker(CallService& service) : service_(service) {}

    // The problems of the file against the operation it could be that it comes closest to, or none when it fits one
    // of them; false when no literal operation of its name and version has the message.
    bool check(const SampleFile& file, const std::string& envelope, std::vector<RequestProblem>& problems)
    {
        bool candidate = false;
        for (const CViewPortType& portType : service_.view().portTypes()) {
            for (const CViewOperation& op : portType.operations) {
                if (!fits(op, file))
                    continue;
                std::vector<RequestProblem> found = checkMessage(service_.schemas(), op, envelope, file.direction);
                if (found.empty()) {
                    problems.clear();
                    return true;
                }
                // the operation it comes closest to fitting: read furthest before its first problem
                // (another operation of the name stops at the body's first element), then with fewest
                if (!candidate || closer(found, problems))
                    problems = std::move(found);
                candidate = true;
            }
        }
        return candidate;
    }

private:
    static bool closer(const std::vector<RequestProblem>& found, const std::vector<RequestProblem>& before)
    {
        const auto reach = [](const std::vector<RequestProblem>& problems) {
            return std::make_pair(problems.front().line, problems.front().column);
        };
        if (reach(found) != reach(before))
            return reach(found) > reach(before);
        return found.size() < before.size();
    }

    static bool fits(const CViewOperation& op, const SampleFile& file)
    {
        const CViewMessage* message = file.direction == 0 ? op.input : op.output;
        return op.soapBound && op.name == file.operation && op.soapVersion == file.version && message != nullptr &&
               !op.direction(file.direction).encoded;
    }

    CallService& service_;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: demo_samples_check WSDL SCHEMA_FOLDER DIR\n";
        return 2;
    }
    CallService service(argv[1], argv[2]);
    std::ostringstream messages;
    if (!service.read(messages)) {
        std::cout << "the document could not be read: " << messages.str();
        return 2;
    }
    SampleChecker checker(service);
    int files = 0;
    int checked = 0;
    int problems = 0;
    for (const auto& entry : std::filesystem::directory_iterator(argv[3])) {
        SampleFile file;
        if (!parseName(entry.path().filename().string(), file))
            continue;
        ++files;
        const std::string envelope = readFile(entry.path());
        std::vector<RequestProblem> found;
        if (!checker.check(file, envelope, found))
            continue;
        ++checked;
        for (const RequestProblem& problem : found)
            std::cout << entry.path().string() << ":" << problem.line << ":" << problem.column << ": " << problem.message
                      << "\n";
        if (!found.empty())
            std::cout << envelope << "\n";
        problems += static_cast<int>(found.size());
    }
    std::cout << checked << " messages checked, " << problems << " problems\n";
    return problems == 0 && files > 0 ? 0 : 1;
}
