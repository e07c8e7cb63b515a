#include "reports/ChaveRelatorios.h"
#include "core/state/Vek.h"
#include "platform/Registry.h"
#include "platform/VekError.h"
#include <QRandomGenerator>

namespace {
const QString Chave = QStringLiteral("\\SOFTWARE\\Norlit\\Vek\\Relatorios");
const QString Nome = QStringLiteral("Chave");
constexpr qsizetype Tamanho = 32;

QByteArray novaChave()
{
    QByteArray chave(Tamanho, '\0');
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(chave.data()),
                                         reinterpret_cast<quint32*>(chave.data() + Tamanho));
    return chave;
}

QByteArray lida()
{
    try {
        Registry r(Vek ? Vek->ArquivoConfiguracoes() : Registry::defaultFile());
        if (r.valueExists(Chave, Nome)) {
            const QByteArray chave = r.readBinary(Chave, Nome);
            if (chave.size() == Tamanho)
                return chave;
        }
        const QByteArray chave = novaChave();
        r.writeBinary(Chave, Nome, chave);
        r.sync();
        return chave;
    } catch (const VekError& e) {
        // Settings that cannot be written: the reports saved now open only
        // until the program ends.
        qWarning("Chave dos relatórios salvos não gravada: %s", qUtf8Printable(e.message()));
        return novaChave();
    }
}
} // namespace

QByteArray ChaveRelatorios()
{
    static const QByteArray chave = lida();
    return chave;
}
