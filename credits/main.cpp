// CREDITS: the credits show of the door's authors on the local screen.

#include "credits/console.h"
#include "credits/credits_run.h"
#include "platform/halt.h"

int main() {
  platform::InstallSignalHandlers();
  credits::OpenConsole();
  credits::RunCredits();
}
