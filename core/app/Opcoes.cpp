/*
 * Converts stored device codes to and from combo-box indices, checks option combinations and
 * folders, and restores a database folder from a backup through a temporary folder, with rollback
 * on failure.
 */
#include "Opcoes.h"

#include "core/state/FaixaConfiguracao.h"
#include "core/util/Util.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Opcoes {

int IndiceGancho(quint8 Codigo)
{
    // Codes 1, 4 and 5 map to 0 to 2, and every other code maps to 3. CodigoGancho sends 3 back as
    // 6, so code 2, for example, returns as 6.
    switch (Codigo) {
    case 1: return 0;
    case 4: return 1;
    case 5: return 2;
    default: return 3;
    }
}

quint8 CodigoGancho(int Indice)
{
    switch (Indice) {
    case 0: return 1;
    case 1: return 4;
    case 2: return 5;
    default: return 6;
    }
}

int IndiceAcesso(quint8 Codigo)
{
    // Only code 2 maps to 0; CodigoAcesso sends index 1 back as 6.
    return Codigo == 2 ? 0 : 1;
}

quint8 CodigoAcesso(int Indice)
{
    return Indice == 0 ? 2 : 6;
}

int IndiceChamada(quint8 Codigo)
{
    // Codes 0 to 6 equal their index, and a larger code gives -1, which CodigoChamada turns into
    // 255.
    return Codigo <= 6 ? Codigo : -1;
}

quint8 CodigoChamada(int Indice)
{
    return Indice >= 0 && Indice <= 6 ? quint8(Indice) : 255;
}

bool VerificaOpcoes(int& Externa, int& Interna, int& Gancho)
{
    // Items: 0 Pop-up, 1 Terminal, 2 Contato, 3 Último Atendimento, 4 Agenda,
    // 5 Teclado Virtual, 6 Nada; off hook: 0 Terminal, 1 Agenda, 2 Teclado, 3 Nada.
    if (Externa == 1 || Externa == 2) {
        // Only the first disallowed value found is changed per call. With Externa 2 and Interna 1,
        // Externa becomes -1, the call returns true, and Interna stays 1.
        Externa = -1;
        return true;
    }
    if (Interna == 1 || Interna == 2) {
        Interna = 4;
        return true;
    }
    if (Gancho == 0 || Gancho == 1) {
        Gancho = -1;
        return true;
    }
    if (Externa == 3 || Externa == 4 || Externa == 5) {
        Externa = -1;
        return true;
    }
    if (Gancho == 2) {
        Gancho = -1;
        return true;
    }
    return false;
}

QString TamanhoGravacao(int Qualidade)
{
    switch (Qualidade) {
    case 0: return QStringLiteral("0,4Mb/min");
    case 1: return QStringLiteral("0,6Mb/min");
    case 2: return QStringLiteral("1,3Mb/min");
    case 3: return QStringLiteral("2,6Mb/min");
    default: return {};
    }
}

QString ValidaBaseDados(const QString& BaseDados)
{
    try {
        // Any VekError from the check becomes the one message, and an empty result means the
        // folder passed.
        FaixaConfiguracao::ExigePasta(QStringLiteral("BaseDados"), BaseDados.trimmed());
    } catch (const VekError&) {
        return QStringLiteral("A pasta informada é inválida");
    }
    return {};
}

QString VerificaRestauracao(const QString& BaseDados, const QString& PastaRestauracao)
{
    if (BaseDados.trimmed().isEmpty() || !QFileInfo(BaseDados).isDir())
        return QStringLiteral("A pasta informada para Base de Dados é inválida");
    if (PastaRestauracao.trimmed().isEmpty() || !QFileInfo(PastaRestauracao).isDir())
        return QStringLiteral("A pasta informada para a restauração é inválida");
    return {};
}

namespace {

// Moves every file of origem into destino (created); false on the first failure.
bool moveArquivos(const QDir& origem, const QDir& destino, QStringList& movidos, QString& erro)
{
    if (!QDir().mkpath(destino.path())) {
        erro = QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(destino.path());
        return false;
    }
    for (const QString& nome : origem.entryList(QDir::Files | QDir::Hidden)) {
        const QString alvo = destino.filePath(nome);
        // The existing target is removed first, because QFile::rename does not overwrite an
        // existing file.
        QFile::remove(alvo);
        if (!QFile::rename(origem.filePath(nome), alvo)) {
            erro = QStringLiteral("Não foi possível mover \"%1\" para \"%2\".").arg(origem.filePath(nome), alvo);
            return false;
        }
        movidos << nome;
    }
    return true;
}

void devolve(const QDir& de, const QDir& para, const QStringList& nomes)
{
    for (const QString& nome : nomes) {
        QFile::remove(para.filePath(nome));
        // Failures are ignored here, so a rollback goes on as far as it can.
        QFile::rename(de.filePath(nome), para.filePath(nome));
    }
}

} // namespace

bool RestauraBackup(const QString& BaseDados, const QString& PastaRestauracao, QString& Anterior, QString& Erro)
{
    const QDir banco(QFileInfo(BaseDados).absoluteFilePath());
    const QDir backup(QFileInfo(PastaRestauracao).absoluteFilePath());
    if (banco == backup) {
        Erro = QStringLiteral("A cópia para restauração é a própria pasta da base de dados.");
        return false;
    }
    // The time stamp keeps the names of the temporary and old folders apart between runs.
    const QString carimbo = Clock::now().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    const QString pai = QFileInfo(banco.path()).absolutePath();
    const QString nome = QFileInfo(banco.path()).fileName();
    // A sibling of the database folder, with a name starting with '.', so that the later renames
    // stay on one file system. For a base "/d/base" this gives "/d/.base-restauracao-<stamp>" and
    // "/d/base-anterior-<stamp>".
    const QDir temporaria(QDir(pai).filePath(QStringLiteral(".") + nome + QStringLiteral("-restauracao-") + carimbo));
    const QDir anterior(QDir(pai).filePath(nome + QStringLiteral("-anterior-") + carimbo));

    // 1. The backup's files into a temporary folder on the same file system.
    if (!QDir().mkpath(temporaria.path())) {
        Erro = QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(temporaria.path());
        return false;
    }
    const QStringList arquivos = backup.entryList(QDir::Files | QDir::Hidden);
    // An empty backup is refused before any current file is moved.
    if (arquivos.isEmpty()) {
        Erro = QStringLiteral("A pasta de restauração não contém arquivos.");
        QDir(temporaria).removeRecursively();
        return false;
    }
    for (const QString& a : arquivos) {
        if (!QFile::copy(backup.filePath(a), temporaria.filePath(a))) {
            Erro = QStringLiteral("Não foi possível copiar \"%1\".").arg(backup.filePath(a));
            QDir(temporaria).removeRecursively();
            return false;
        }
    }
    // 2. The current files aside.
    QStringList guardados;
    // The files already moved aside go back before returning.
    if (!moveArquivos(banco, anterior, guardados, Erro)) {
        devolve(anterior, banco, guardados);
        QDir(temporaria).removeRecursively();
        return false;
    }
    // 3. The copies in their place.
    QStringList colocados;
    if (!moveArquivos(temporaria, banco, colocados, Erro)) {
        // The copies already placed are removed first, so the old files can be returned by name.
        for (const QString& a : colocados)
            QFile::remove(banco.filePath(a));
        devolve(anterior, banco, guardados);
        QDir(temporaria).removeRecursively();
        return false;
    }
    QDir(temporaria).removeRecursively();
    // The folder of the previous files is kept and reported to the caller.
    Anterior = anterior.path();
    return true;
}

}
