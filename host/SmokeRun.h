#pragma once

namespace host {

class HostSession;
class SmokeInteraction;

// `--smoke`: the main job without anyone at the screen. Loads the rule list through the
// package and prints "smoke: N regras carregadas (...)"; returns the process exit code.
int runSmoke(HostSession &session, const SmokeInteraction &interaction);

}  // namespace host
