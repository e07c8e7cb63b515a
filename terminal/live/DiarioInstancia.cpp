/*
 * Picks a numbered set of journal files for each database folder and instance identity, which this
 * process holds alone through an InstanceLock, and names the files of that set. ConjuntoDiarios
 * keeps the choice in a function-static and chooses again when the folder or identity changes. Set
 * 1 has no suffix and sets 2 up to MaximoConjuntosDiarios end in "-n". Set 0 means no journals,
 * and every file name is then empty. AcolheDiarioCompartilhado moves a journal under the shared
 * name, or one from a set no process holds, onto this set's ".anterior" name.
 */
#include "terminal/live/DiarioInstancia.h"
#include "core/state/Vek.h"
#include "platform/InstanceLock.h"
#include "terminal/live/AvisosTerminal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <memory>

namespace {

QString pastaDiarios()
{
    // Without Vek the folder is empty and ConjuntoDiarios answers 0.
    return Vek ? Vek->BaseDados : QString();
}

// Letters, digits, '_' and '-' only: the name is part of a file name.
QString limpo(QString t)
{
    // For example "my.host" becomes "my_host", and an empty text becomes "_", so no part of the
    // name is empty.
    static const QRegularExpression fora(QStringLiteral("[^A-Za-z0-9_-]"));
    t.replace(fora, QStringLiteral("_"));
    return t.isEmpty() ? QStringLiteral("_") : t;
}

QString sufixo(int Conjunto)
{
    // For example set 1 gives "" and set 3 gives "-3".
    return Conjunto <= 1 ? QString() : u'-' + QString::number(Conjunto);
}

QString nomeTrava(int Conjunto)
{
    return QStringLiteral("Diarios-") + IdentidadeInstancia() + sufixo(Conjunto);
}

QString arquivoDoConjunto(const QString& Nome, int Conjunto)
{
    // For example Nome "Pendentes" in set 2 gives "Pendentes-<identity>-2.dat" in the database
    // folder.
    return QDir(pastaDiarios()).filePath(Nome + u'-' + IdentidadeInstancia() + sufixo(Conjunto)
                                         + QStringLiteral(".dat"));
}

// The set this process holds, for one folder and identity.
struct Conjunto {
    QString pasta;
    QString identidade;
    bool escolhido = false;
    int numero = 0;
    std::unique_ptr<InstanceLock> trava;
};

Conjunto& conjunto()
{
    static Conjunto c;
    return c;
}

} // namespace

QString IdentidadeInstancia()
{
    QString usuario = qEnvironmentVariable("USER");
    if (usuario.isEmpty())
        usuario = qEnvironmentVariable("LOGNAME");
    QString id = limpo(QSysInfo::machineHostName()) + u'-' + limpo(usuario);
    // The instance key's last part when it is one of the MULTI keys.
    const QString chave = Vek ? Vek->ChaveRegistro() : QString();
    // A key ending in "\Multi2" adds "-Multi2"; any other key adds nothing.
    const QString ultima = chave.section(u'\\', -1);
    if (ultima.startsWith(QLatin1String("Multi")))
        id += u'-' + limpo(ultima);
    return id;
}

QString TravaDiarios(int Numero)
{
    return QDir(pastaDiarios()).filePath(nomeTrava(Numero) + QStringLiteral(".lock"));
}

int ConjuntoDiarios()
{
    Conjunto& c = conjunto();
    const QString pasta = pastaDiarios();
    const QString id = IdentidadeInstancia();
    if (c.escolhido && c.pasta == pasta && c.identidade == id)
        return c.numero;
    // The lock held so far is released before the new choice, so this process may take the same
    // number again.
    c.trava.reset();
    c = Conjunto{pasta, id, true, 0, nullptr};
    if (pasta.isEmpty())
        return 0;
    // Sets are tried in order and the first lock acquired wins, so lone instances always use set
    // 1.
    for (int n = 1; n <= MaximoConjuntosDiarios; ++n) {
        auto trava = std::make_unique<InstanceLock>(nomeTrava(n), pasta);
        if (!trava->acquireAlone())
            continue;
        c.trava = std::move(trava);
        c.numero = n;
        if (n > 1)
            qCWarning(lcTerminal).noquote()
                << QStringLiteral("Os diários de %1 em %2 estão em uso por outra instância; esta usa os seus, "
                                  "com o sufixo %3.")
                       .arg(id, pasta, sufixo(n));
        return n;
    }
    qCWarning(lcTerminal).noquote()
        << QStringLiteral("Nenhum conjunto de diários de %1 livre em %2: esta instância não guarda diários "
                          "(as chamadas pendentes e em andamento ficam só na memória).")
               .arg(id, pasta);
    return 0;
}

QString ArquivoDiarioInstancia(const QString& Nome)
{
    const int n = ConjuntoDiarios();
    return n == 0 ? QString() : arquivoDoConjunto(Nome, n);
}

QString AcolheDiarioCompartilhado(const QString& Nome, const QString& Proprio)
{
    if (Proprio.isEmpty())
        return {};
    // An ".anterior" file that already exists is answered first, because rename would not move
    // another journal onto that name.
    const QString acolhido = Proprio + QStringLiteral(".anterior");
    if (QFileInfo(acolhido).isFile())
        return acolhido;
    // rename() is atomic and never over an existing file: of two instances
    // starting together one takes it.
    const QString compartilhado = QDir(pastaDiarios()).filePath(Nome + QStringLiteral(".dat"));
    if (QFileInfo(compartilhado).isFile() && QFile::rename(compartilhado, acolhido))
        return acolhido;
    // A set no instance holds: held while its journal is moved.
    const int meu = ConjuntoDiarios();
    for (int n = 1; n <= MaximoConjuntosDiarios; ++n) {
        const QString outro = arquivoDoConjunto(Nome, n);
        if (n == meu || !QFileInfo(outro).isFile())
            continue;
        // The lock lives only for this iteration, so the rename happens while it is held, and the
        // lock is released afterwards.
        InstanceLock trava(nomeTrava(n), pastaDiarios());
        if (trava.acquireAlone() && QFile::rename(outro, acolhido)) {
            qCInfo(lcTerminal).noquote() << QStringLiteral("Diário %1, de uma instância que terminou, acolhido em %2.")
                                                .arg(outro, acolhido);
            return acolhido;
        }
    }
    return {};
}
