// pelorin-convert: converts absolute (G90) NC programs into incremental (G91) ones from a
// terminal or a script, through the same run as the window.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CliView.h"
#include "Controls.h"
#include "ConversionRun.h"
#include "FileSelection.h"
#include "JsonReport.h"
#include "Options.h"
#include "SubprogramRun.h"
#include "TemporaryFiles.h"
#include "TextFile.h"
#include "Usage.h"
#include "UserSettings.h"
#include "Utf.h"

namespace {

enum ExitStatus {
    Converted = 0,
    UsageError = 2,
    Refused = 3,
    FileError = 4,
    CheckFailed = 5,
    OutOfMemory = 6,
    CommentSyntaxError = 255,  // the block model's -1
};

// A usage error and the line that points to the help, in the language of the messages.
int UsageFailure(const Message& message) {
    const std::string text = PathToBytes(u"pelorin-convert: " + MessageBody(message) + u"\n" +
                                         MessageBody(MessageOf(MessageCode::TryHelp)) + u"\n");
    std::fwrite(text.data(), 1, text.size(), stderr);
    return UsageError;
}

int StatusOf(RunResult result) {
    switch (result) {
        case RunResult::Converted:
        case RunResult::Kept: return Converted;
        case RunResult::Refused: return Refused;
        case RunResult::CommentSyntaxError: return CommentSyntaxError;
        case RunResult::CheckFailed: return CheckFailed;
        case RunResult::OutOfMemory: return OutOfMemory;
        case RunResult::FileError:
        case RunResult::Aborted:
        case RunResult::Stopped:
        case RunResult::Busy: break;
    }
    return FileError;
}

// The language: --lang, else the window's setting, else the locale of messages as the
// environment names it (LC_ALL, LC_MESSAGES, LANG, the first that is set), whether or not the
// system has that locale installed.
Language ChosenLanguage(const CliOptions& options, const UserSettings& settings) {
    if (options.Lang) return *options.Lang;
    if (settings.Language == "ja") return Language::Japanese;
    if (settings.Language == "en") return Language::English;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return LanguageOfLocale(value);
    }
    return Language::English;
}

// One program to convert: where it is read and where its result goes.
struct Job {
    std::u16string Source;
    std::u16string Target;
    Message Problem;  // a folder whose program cannot be chosen
};

std::vector<Job> JobsFor(const CliOptions& options) {
    std::vector<Job> jobs;
    for (const std::string& input : options.Inputs) {
        Job job;
        // /dev/stdin names standard input as "-" does: its result has no folder to go to.
        if (input == "-" || input == "/dev/stdin" || input == "/dev/fd/0") {
            job.Source = job.Target = StandardStream;
        } else {
            const FileSelection selection = SelectSource(PathFromBytes(input));
            job.Source = selection.SourcePath;
            job.Target = selection.TargetPath;
            job.Problem = selection.Problem;
        }
        if (options.Output) job.Target = PathFromBytes(*options.Output);
        jobs.push_back(std::move(job));
    }
    return jobs;
}

// Why the options cannot be carried out together (code None: they can).
Message Conflict(const CliOptions& options, const std::vector<Job>& jobs) {
    if (options.Inputs.empty()) return MessageOf(MessageCode::NoProgramGiven);
    if (options.Output && options.Inputs.size() > 1) return MessageOf(MessageCode::OutputTakesOneInput);
    if (options.HasSection && options.Inputs.size() > 1) return MessageOf(MessageCode::SectionTakesOneInput);
    std::size_t standardInputs = 0;
    bool toStandardOutput = false;
    for (const Job& job : jobs) {
        standardInputs += job.Source == StandardStream;
        toStandardOutput = toStandardOutput || job.Target == StandardStream;
    }
    if (standardInputs > 1) return MessageOf(MessageCode::StandardInputTwice);
    if (options.Json && toStandardOutput && !options.Check) return MessageOf(MessageCode::JsonNeedsOutputFile);
    return {};
}

// A control file that cannot be used, as the other messages about a file: FILE:LINE: message.
int ControlFileFailure(const Message& problem) {
    if (problem.Code != MessageCode::ControlFileInvalid && problem.Code != MessageCode::FileCannotOpen)
        return UsageFailure(problem);
    std::u16string place = problem.File + u":";
    if (problem.Line > 0) place += PathFromBytes(std::to_string(problem.Line)) + u":";
    const std::string text = PathToBytes(place + u" " + MessageBody(problem) + u"\n");
    std::fwrite(text.data(), 1, text.size(), stderr);
    return UsageError;
}

// --controls: each control on a line, its name and title, the default marked; then the user's
// files that cannot be used, on standard error.
int ListControls(const ControlList& list, std::string_view chosen) {
    std::size_t width = 0;
    for (const ControlEntry& entry : list.Controls) width = std::max(width, entry.Control.Name.size());
    for (const ControlEntry& entry : list.Controls) {
        std::string line = entry.Control.Name + std::string(width + 2 - entry.Control.Name.size(), ' ') + entry.Control.Title;
        if (entry.Control.Name == chosen) line += "  " + PathToBytes(MessageBody(MessageOf(MessageCode::DefaultControlMark)));
        if (!entry.File.empty()) line += "  [" + PathToBytes(entry.File) + "]";
        line += "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    int status = Converted;
    for (const Message& problem : list.Problems) status = ControlFileFailure(problem);
    return status;
}

// The one profile the runs follow: the control's (--control, else the setting Control, else
// generic), then the settings file's keys over it, then the options over both.
std::string ChosenControl(const CliOptions& options, const UserSettings& settings) {
    return options.Control ? *options.Control
           : !settings.Control.empty() ? settings.Control
                                       : std::string(DefaultControlName);
}

Message SettleProfile(const CliOptions& options, const UserSettings& settings, const ControlList& controls,
                      MachineProfile& profile) {
    const std::string name = ChosenControl(options, settings);
    Message problem;
    const ControlEntry* control = FindControl(controls, name, problem);
    if (control == nullptr) {
        if (problem.Code == MessageCode::ControlUnknown && !options.Control) problem.File = PathFromBytes(settings.File);
        return problem;
    }
    profile = control->Control.Profile;
    if (settings.ToolChange) SetToolChange(*settings.ToolChange, profile);
    for (std::size_t i = 0; i < ProfileSettingCount; ++i) {
        if (settings.Profile[i]) SetProfileSetting(ProfileSettings[i], *settings.Profile[i], profile);
        if (options.ProfileOptions[i]) SetProfileSetting(ProfileSettings[i], OptionValue(ProfileSettings[i]), profile);
    }
    if (options.ToolChange) SetToolChange(*options.ToolChange, profile);
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    RemoveTemporaryFilesOnSignals();
    CliOptions options;
    const Message wrong = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options);
    const UserSettings settings = ReadUserSettings();
    // A usage error is told in the language chosen so far: --lang is read only up to the error.
    SetMessageLanguage(ChosenLanguage(options, settings));
    if (wrong.Code != MessageCode::None) return UsageFailure(wrong);
    if (options.Do == CliOptions::Action::Help) {
        std::fputs(UsageText(MessageLanguage()), stdout);
        return Converted;
    }
    if (options.Do == CliOptions::Action::Version) {
        std::printf("pelorin-convert %s\n", PELORIN_VERSION);
        return Converted;
    }

    const ControlList controls = LoadControls(UserControlFolder());
    if (options.Do == CliOptions::Action::ListControls) {
        // The default: what a conversion without --control is made for.
        return ListControls(controls, settings.Control.empty() ? DefaultControlName : std::string_view(settings.Control));
    }
    MachineProfile profile;
    if (const Message problem = SettleProfile(options, settings, controls, profile); problem.Code != MessageCode::None)
        return ControlFileFailure(problem);

    auto unknownEncoding = [](MessageCode code, const std::string& name) {
        Message message = MessageOf(code);
        message.Name = PathFromBytes(name);
        return message;
    };
    std::string codePage = DefaultCodePage;
    if (options.Encoding) {
        codePage = *options.Encoding;
        if (!IsKnownCodePage(codePage)) return UsageFailure(unknownEncoding(MessageCode::CodePageUnknown, codePage));
    } else if (!settings.Encoding.empty()) {
        codePage = settings.Encoding;
        if (!IsKnownCodePage(codePage)) {
            Message message = unknownEncoding(MessageCode::SettingEncodingUnknown, codePage);
            message.File = PathFromBytes(settings.File);
            return UsageFailure(message);
        }
    }
    if (options.OutputEncoding && !IsKnownCodePage(*options.OutputEncoding))
        return UsageFailure(unknownEncoding(MessageCode::CodePageUnknown, *options.OutputEncoding));

    LineEndingChoice lineEnding = DefaultLineEnding;
    if (options.LineEndings) {
        lineEnding = *options.LineEndings;
    } else if (!settings.LineEndings.empty() && !LineEndingNamed(settings.LineEndings, lineEnding)) {
        Message message = MessageOf(MessageCode::SettingChoice);
        message.Name = u"LineEndings";
        message.Text = LineEndingAlternatives;
        message.File = PathFromBytes(settings.File);
        return UsageFailure(message);
    }

    const std::vector<Job> jobs = JobsFor(options);
    if (const Message conflict = Conflict(options, jobs); conflict.Code != MessageCode::None)
        return UsageFailure(conflict);

    std::vector<RunResult> results(jobs.size(), RunResult::FileError);
    std::atomic<std::size_t> nextJob{0};
    // With programs converted at once, each one's lines are printed once those of every
    // program before it are.
    std::mutex reporting;
    std::vector<CliView::HeldLines> reports(jobs.size());
    std::vector<bool> reported(jobs.size(), false);
    std::size_t nextReport = 0;
    auto deliver = [&](std::size_t job, CliView::HeldLines lines) {
        const std::lock_guard lock(reporting);
        reports[job] = std::move(lines);
        reported[job] = true;
        for (; nextReport < jobs.size() && reported[nextReport]; ++nextReport) {
            for (const auto& [stream, line] : reports[nextReport]) PrintLine(stream, line);
            reports[nextReport].clear();
        }
    };
    auto work = [&]() {
        CliView::Settings view;
        view.Quiet = options.Quiet;
        view.Progress = options.Jobs == 1 && !options.Json && ::isatty(STDERR_FILENO) == 1;
        view.Completion = !options.Json;
        view.Held = options.Jobs > 1 && jobs.size() > 1;
        CliView cli(view);
        ConversionRun run(cli);
        run.SetCodePage(codePage);
        run.SetOutputCodePage(options.OutputEncoding.value_or(""));
        run.SetLineEnding(lineEnding);
        run.SetDecimals(options.Decimals);
        run.SetProfile(profile);
        run.SetCheckOnly(options.Check);
        run.SetKeepExistingTarget(options.NoClobber);
        // Only the figures are reported, and only in JSON: the model's histories are not kept,
        // and the figures are measured where they are asked for.
        run.KeepHistories(false);
        run.MeasureFigures(options.Json);
        SubprogramRun section(cli);
        section.SetProfile(profile, ChosenControl(options, settings));
        section.SetCodePage(codePage);
        section.SetDecimals(options.Decimals);
        section.SetCheckOnly(options.Check);
        section.SetKeepExistingTarget(options.NoClobber);
        for (std::size_t i; (i = nextJob++) < jobs.size();) {
            const Job& job = jobs[i];
            // The completion line goes where the result does not.
            cli.BeginFile(std::u16string(SourceName(job.Source)),
                          job.Target == StandardStream ? stderr : stdout);
            RunResult result = RunResult::FileError;
            if (job.Problem.Code != MessageCode::None)
                cli.ShowFileError(job.Problem);
            else if (options.HasSection)
                result = section.Run(job.Source, job.Target, options.Section);
            else
                result = run.Run(job.Source, job.Target);
            cli.EndFile();
            results[i] = result;
            if (options.Json) {
                ProgramReport report;
                report.File = job.Source;
                report.Target = job.Target;
                report.Result = result;
                report.CheckOnly = options.Check;
                report.Stopped = cli.Stopped();
                report.Run = job.Problem.Code == MessageCode::None ? &run : nullptr;
                if (options.HasSection) {
                    report.Run = nullptr;
                    report.Section = &section;
                    report.Request = &options.Section;
                }
                cli.Emit(stdout, JsonLine(report) + "\n");
            }
            deliver(i, cli.TakeHeld());
        }
    };
    const std::size_t threads = std::min<std::size_t>(static_cast<std::size_t>(options.Jobs), jobs.size());
    std::vector<std::thread> others;
    for (std::size_t t = 1; t < threads; ++t) others.emplace_back(work);
    work();
    for (std::thread& thread : others) thread.join();

    // The status of the first program that failed, in the order given.
    for (const RunResult result : results) {
        if (const int status = StatusOf(result); status != Converted) return status;
    }
    return Converted;
}
