/*
 * Registers the bot command, which turns its words into autopilot options, plays the runs to their
 * end before returning, and prints the report. Bad arguments are refused before anything is
 * played.
 */
#include "app/sim/BotCommands.h"

#include <iostream>

#include "app/sim/Autopilot.h"
#include "app/sim/SimDriver.h"

namespace floemark {

void AddBotCommands(SimDriver& driver) {
    driver.AddCommand("bot", "bot [MISSIONS] [trace]",
                      "let the autopilot play MISSIONS runs (default 10) and print its report as one JSON line (trace: "
                      "name each screen on standard error)",
                      [&driver](std::vector<std::string> a, std::ostream& out) -> std::optional<std::string> {
                          Autopilot::Options options;
                          // Taken off the end first, so that only the count may remain: "5 trace"
                          // leaves "5", while "trace 5" keeps two words and is refused.
                          if (!a.empty() && a.back() == "trace") {
                              options.trace = &std::cerr;
                              a.pop_back();
                          }
                          if (a.size() > 1) return "bot takes a number of missions and trace, both optional";
                          if (a.size() == 1) {
                              auto n = ParseWhole(a[0]);
                              // The range is checked before the cast, so the count fits an int.
                              if (!n || *n < 1 || *n > 100000)
                                  return "the missions of bot must be a whole number from 1 to 100000";
                              options.missions = static_cast<int>(*n);
                          }
                          const AutopilotReport report = Autopilot(driver, options).Run();
                          out << report.Json().dump() << "\n";
                          out.flush();
                          // The report is already written by now, so a stuck run still leaves its
                          // figures.
                          if (!report.stuck.empty())
                              return "the autopilot is stuck on " + report.stuck + ": " + report.why;
                          return std::nullopt;
                      });
}

}  // namespace floemark
