#pragma once
// Runs a desktop launch and shows "Exception: <message>" in an error box owned by the main
// window when it fails (nothing is logged).
#include <QString>
#include <functional>

class CommandHost;

class LaunchFailureBox {
public:
    static void run(CommandHost& host, const QString& titleKey, const std::function<void()>& launch);
};
