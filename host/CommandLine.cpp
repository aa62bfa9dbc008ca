/*
 * Turns the program's argument list into option fields in one left-to-right pass that stops at the
 * first argument it can't read. In that case error is set and the fields filled so far keep their
 * values, so callers must look at error first.
 */
#include "host/CommandLine.h"

namespace host {

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine line;
    const QString configPrefix = QStringLiteral("--config=");
    // Starts at 1 because entry 0 is the program. A repeated --config overrides the earlier one.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("--smoke")) {
            line.smoke = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            line.help = true;
        } else if (arg == QLatin1String("--config")) {
            if (i + 1 >= arguments.size()) {
                line.error = QStringLiteral("A opção --config precisa do nome de um arquivo.");
                return line;
            }
            // The increment consumes the file name, so the loop does not read it again as an
            // option.
            line.configFile = arguments.at(++i);
        } else if (arg.startsWith(configPrefix)) {
            // "--config=a.ini" loses its nine-character prefix and leaves "a.ini"; "--config="
            // alone leaves an empty name, which means the default file.
            line.configFile = arg.mid(configPrefix.size());
        } else {
            line.error = QStringLiteral("Opção desconhecida: %1").arg(arg);
            return line;
        }
    }
    return line;
}

QString CommandLine::usage()
{
    return QStringLiteral(
        "Uso: fiscal-desktop [--config ARQUIVO] [--smoke]\n"
        "  --config ARQUIVO  configurações (INI); padrão: ~/.config/fiscal-desktop/"
        "fiscal-desktop.ini\n"
        "  --smoke           executa a carga das regras sem display e mostra o resultado\n");
}

}  // namespace host
