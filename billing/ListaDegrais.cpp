#include "billing/ListaDegrais.h"
#include "billing/ArquivoTexto.h"
#include "platform/VekError.h"
#include <QFileInfo>

const QStringList NomesDegrau = {
    QString(), QStringLiteral("Grátis"), QStringLiteral("Local"), QStringLiteral("DC"),
    QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3"), QStringLiteral("D4"),
    QStringLiteral("VC1"), QStringLiteral("VC2"), QStringLiteral("VC3"), QStringLiteral("DDI"),
};

const QStringList NomesSistema = {
    QString(), QStringLiteral("Pulso(simples)"), QStringLiteral("Pulso(multi)"), QStringLiteral("Minuto"),
    QStringLiteral("Minuto(30s/6s)"), QStringLiteral("Minuto(60s/6s)"), QStringLiteral("Minuto(60s/10s)"),
};

QString TListaDegrais::Chave(int ddd, QChar letra)
{
    return (QString::asprintf("%3.3d", ddd) + letra).trimmed();
}

QString TListaDegrais::ArquivoOrigem(const QString& pasta, int ddd, QChar letra)
{
    if (!LetraDegrauValida(letra) || ddd < 0)
        throw VekError(QStringLiteral("Localidade de origem inválida para a matriz de degraus."));
    return pasta + QStringLiteral("/mtx") + Chave(ddd, letra) + QStringLiteral(".dat");
}

int TListaDegrais::ChaveNumerica(int ddd, QChar letra)
{
    if (ddd < 0 || ddd > 999)
        return -1;
    if (letra.isSpace())   // trimmed off the text key
        return ddd * 27;
    if (letra >= QLatin1Char('A') && letra <= QLatin1Char('Z'))
        return ddd * 27 + (letra.unicode() - 'A' + 1);
    return -1;
}

int TListaDegrais::ChaveNumerica(QStringView destino)
{
    if (destino.size() != 3 && destino.size() != 4)
        return -1;
    int ddd = 0;
    if (!ArquivoTexto::ParaInteiro(destino.left(3), ddd))
        return -1;
    if (destino.size() == 3)
        return ChaveNumerica(ddd, QLatin1Char(' '));
    // A blank fourth character is not trimmed off a key read from the file.
    return destino[3].isSpace() ? -1 : ChaveNumerica(ddd, destino[3]);
}

quint8 TListaDegrais::Codigo(const QString& degrau)
{
    if (degrau == QLatin1String("D1"))
        return DegrauD1;
    if (degrau == QLatin1String("D2"))
        return DegrauD2;
    if (degrau == QLatin1String("D3"))
        return DegrauD3;
    if (degrau == QLatin1String("D4"))
        return DegrauD4;
    return DegrauGratis;
}

void TListaDegrais::Limpa()
{
    degraus_.clear();
    codigos_.clear();
    linhas_.clear();
}

void TListaDegrais::Adiciona(const QString& destino, const QString& degrau)
{
    linhas_ << destino + QLatin1Char('=') + degrau;
    if (degraus_.contains(destino))
        return;
    degraus_.insert(destino, degrau);
    const int chave = ChaveNumerica(destino);
    if (chave >= 0)
        codigos_.insert(chave, Codigo(degrau));
}

void TListaDegrais::CarregaDegraus(const QString& pasta)
{
    if (Origem == -1)
        return;
    const QString chave = Chave(Origem, LetraOrigem);
    const QString arquivo = ArquivoOrigem(pasta, Origem, LetraOrigem);

    // The origin's own file is the cache of an earlier scan.
    if (QFileInfo::exists(arquivo)) {
        Limpa();
        ArquivoTexto::LeLinhas(arquivo, [&](const QString& linha) {
            const qsizetype igual = linha.indexOf(QLatin1Char('='));
            if (igual >= 0)
                Adiciona(linha.left(igual), linha.mid(igual + 1));
            return true;
        });
        return;
    }

    const QString nacional = pasta + QStringLiteral("/mtx.dat");
    if (!QFileInfo::exists(nacional))
        return;
    Limpa();
    // The rows of one origin stand together; the first row of another origin
    // after them ends the scan. The key is matched as a whole first item, so
    // origin 011 does not take the rows of 011A.
    const QString inicio = chave + QLatin1Char(';');
    bool achou = false;
    ArquivoTexto::LeLinhas(nacional, [&](const QString& linha) {
        if (!linha.startsWith(inicio))
            return !achou;
        achou = true;
        const QStringList itens = linha.split(QLatin1Char(';'));
        Adiciona(itens.value(1), itens.value(2));
        return true;
    });
    // Cached also when no row matched, so the scan is not repeated.
    try {
        ArquivoTexto::GravaLinhas(arquivo, linhas_);
    } catch (const VekError&) {
        // A folder we cannot write only costs the next start another scan.
    }
}

quint8 TListaDegrais::DegrauDaLocalidade(const TLocalidade& localidade) const
{
    return DegrauDoDestino(localidade.DDD, localidade.Letra);
}

quint8 TListaDegrais::DegrauDoDestino(int ddd, QChar letra) const
{
    const int chave = ChaveNumerica(ddd, letra);
    if (chave >= 0)
        return codigos_.value(chave, DegrauGratis);
    return Codigo(degraus_.value(Chave(ddd, letra)));
}

quint8 TListaDegrais::ClasseCelular(QStringView ddd) const
{
    if (DDDProprio.isEmpty() || ddd.isEmpty() || DDDProprio == ddd)
        return DegrauVC1;
    if (DDDProprio.at(0) == ddd.at(0))
        return DegrauVC2;
    return DegrauVC3;
}
