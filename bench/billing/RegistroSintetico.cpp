/*
 * Writes a synthetic national numbering register into a folder as text files, each encoded as
 * windows-1252 with CRLF line ends: localities, prefixes, a short international list and a step
 * matrix. GeraRegistro drives everything with one generator of fixed seed, so every run writes the
 * same files and returns the same numbers. Coluna places each field at its 1-based column, and
 * Grava writes the finished lines, replacing any earlier file. The returned counts and national
 * numbers let callers check look-ups against what was written.
 */
#include "RegistroSintetico.h"
#include <QFile>
#include <QSet>
#include <QStringEncoder>
#include <random>

const std::vector<int>& AreasDDD()
{
    static const std::vector<int> areas = {
        11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 24, 27, 28, 31, 32, 33, 34, 35, 37, 38, 41, 42,
        43, 44, 45, 46, 47, 48, 49, 51, 53, 54, 55, 61, 62, 63, 64, 65, 66, 67, 68, 69, 71, 73, 74,
        75, 77, 79, 81, 82, 83, 84, 85, 86, 87, 88, 89, 91, 92, 93, 94, 95, 96, 97, 98, 99};
    return areas;
}

QString EstadoDaArea(int ddd)
{
    static const char* estados[] = {"", "SP", "RJ", "MG", "PR", "RS", "GO", "BA", "PE", "PA"};
    // Indexes by the first digit of the area, so the area must lie in 0..99; e.g. 41 gives index
    // 4, "PR".
    return QString::fromLatin1(estados[ddd / 10]);
}

namespace {
QString Coluna(QString linha, int coluna, const QString& texto)
{
    // Columns are 1-based: an empty line with column 7 and "11000" is padded to 11 spaces, then
    // characters 6..10 are replaced.
    if (linha.size() < coluna - 1 + texto.size())
        linha = linha.leftJustified(coluna - 1 + texto.size(), QLatin1Char(' '));
    linha.replace(coluna - 1, texto.size(), texto);
    return linha;
}

void Grava(const QString& arquivo, const QStringList& linhas)
{
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QStringEncoder codifica("windows-1252");
    QByteArray dados;
    for (const QString& l : linhas) {
        dados += codifica(l);
        dados += "\r\n";
    }
    f.write(dados);
}

QChar LetraDe(int ddd, int i)
{
    // Most areas have no letter; a few split into A-D.
    if (ddd % 3 != 0)
        return QLatin1Char(' ');
    // For example, area 12 with locality 5: 12 % 3 is 0, so 'A' + 1 gives 'B'.
    return QChar(u'A' + i % 4);
}
}

RegistroSintetico GeraRegistro(const QString& pasta, int prefixosDesejados)
{
    RegistroSintetico r;
    // The fixed seed yields the same files, numbers and matrix on every run.
    std::mt19937 rng(20241211);
    const auto& areas = AreasDDD();
    const int porArea = 120;

    QStringList loc;
    loc << QStringLiteral("CNL LOCALIDADES - GERADO");
    QSet<QString> chaves;
    for (int ddd : areas) {
        for (int i = 0; i < porArea; ++i) {
            QString l;
            l = Coluna(l, 1, EstadoDaArea(ddd));
            l = Coluna(l, 7, QString::number(ddd * 1000 + i));
            const QString nome = (i == 0 ? QStringLiteral("REGIÃO ") : QStringLiteral("LOCALIDADE DE SÃO ")) +
                                 QString::number(ddd * 1000 + i);
            l = Coluna(l, 13, nome.leftJustified(32, QLatin1Char(' '), true));
            l = Coluna(l, 62, nome.leftJustified(32, QLatin1Char(' '), true));
            l = Coluna(l, 112, QStringLiteral(" %1").arg(ddd));
            l = Coluna(l, 115, QString(LetraDe(ddd, i)));
            l = Coluna(l, 116, QStringLiteral("  20240101"));
            loc << l;
            // This is the matrix key: the area as three digits plus its letter if it has one, e.g.
            // "012B" or "011". An area without letters gives a single key for all of its 120
            // localities.
            chaves.insert(QString::asprintf("%3.3d", ddd) + QString(LetraDe(ddd, i)).trimmed());
            ++r.localidades;
        }
    }
    loc << QStringLiteral("FIM");
    Grava(pasta + "/cnlloc.txt", loc);

    QStringList pref;
    pref << QStringLiteral("CNL PREFIXOS - GERADO");
    // For example, 60000 wanted over the 67 areas gives 895 + 1 = 896 per area, 60,032 in all.
    const int porAreaPrefixos = prefixosDesejados / int(areas.size()) + 1;
    std::uniform_int_distribution<int> localidade(0, porArea - 1);
    for (int ddd : areas) {
        QSet<int> usados;
        // Six-digit prefixes (area + 4 digits), one in twenty a five-digit one.
        while (usados.size() < porAreaPrefixos) {
            const bool cinco = rng() % 20 == 0;
            // Five-digit ones run area*1000+200..999 (11200..11999 for area 11). Six-digit ones
            // run area*10000+2000..9999, and their first five digits fall in that same range.
            const int prefixo = cinco ? ddd * 1000 + int(200 + rng() % 800) : ddd * 10000 + int(2000 + rng() % 8000);
            // A five-digit prefix hides the six-digit ones under it; keep them apart.
            if (usados.contains(prefixo) || (!cinco && usados.contains(prefixo / 10)))
                continue;
            usados.insert(prefixo);
            QString l;
            l = Coluna(l, 1, EstadoDaArea(ddd));
            l = Coluna(l, 7, QString::number(ddd * 1000 + localidade(rng)));
            l = Coluna(l, 13, QStringLiteral("OPERADORA FIXA"));
            l = Coluna(l, 117, QString::number(prefixo).leftJustified(6));
            l = Coluna(l, 124, QStringLiteral("20240101"));
            pref << l;
            ++r.prefixos;
            const QString base = QString::number(prefixo);
            QString numero = base;
            // Random digits pad the prefix out to a ten-digit national number.
            while (numero.size() < 10)
                numero += QChar(u'0' + int(rng() % 10));
            r.numerosNacionais << numero;
        }
    }
    pref << QStringLiteral("FIM");
    Grava(pasta + "/cnlpref.txt", pref);
    // One in five look-ups is for a number the register does not know.
    for (int i = 0, n = int(r.numerosNacionais.size()) / 4; i < n; ++i)
        r.numerosNacionais << QStringLiteral("10%1").arg(int(rng() % 100000000), 8, 10, QLatin1Char('0'));
    // The same generator shuffles the list, so the unknown numbers are mixed in the same way each
    // run.
    std::shuffle(r.numerosNacionais.begin(), r.numerosNacionais.end(), rng);

    // The national step matrix: every key against every key.
    QStringList origens = chaves.values();
    // QSet order is not fixed, so sorting settles the matrix order and which generator draw each
    // line receives.
    origens.sort();
    QStringList mtx;
    static const char* degraus[] = {"D1", "D2", "D3", "D4", "DC"};
    for (const QString& o : origens)
        for (const QString& d : origens)
            mtx << o + ';' + d + ';' + QString::fromLatin1(degraus[rng() % 5]);
    // The matrix holds the number of keys squared.
    r.linhasMatriz = int(mtx.size());
    Grava(pasta + "/mtx.dat", mtx);

    Grava(pasta + "/cnlddi.dat", {"01=ESTADOS UNIDOS", "054=ARGENTINA", "0351=PORTUGAL", "0598=URUGUAI"});
    return r;
}
