#pragma once

// The independent reader the real files are held to: @sabaki/sgf, installed with npm into the
// build tree the first time it is asked for.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

bool Runs(const std::string& command)
{
    return std::system((command + " > /dev/null 2>&1").c_str()) == 0;
}

// The folder whose node_modules holds @sabaki/sgf, installed there when missing; empty, with why
// set, when it cannot be had.
std::filesystem::path SabakiFolder(std::string& why)
{
    const std::filesystem::path folder = TARVEL_NPM_FOLDER;
    if (std::filesystem::exists(folder / "node_modules" / "@sabaki" / "sgf" / "package.json"))
        return folder;
    if (!Runs("command -v node") || !Runs("command -v npm")) {
        why = "node or npm is not installed";
        return {};
    }
    std::filesystem::create_directories(folder);
    // Tests that run at once install it once: the second waits for the first's lock and finds it.
    const std::string install =
        "cd '" + folder.string()
        + "' && flock .install-lock sh -c 'test -f node_modules/@sabaki/sgf/package.json || timeout 80 npm install "
          "--no-audit --no-fund --no-save --silent --fetch-timeout=20000 --fetch-retries=1 @sabaki/sgf@3.4.7'";
    if (!Runs(install) || !std::filesystem::exists(folder / "node_modules" / "@sabaki" / "sgf")) {
        why = "npm could not install @sabaki/sgf (is the registry reachable?)";
        return {};
    }
    return folder;
}

}  // namespace
