/*
 * Keeps the calls in progress in a journal file that a restarted program reads back. grava writes
 * the whole file through a QSaveFile: a header with signature and version, then one byte array per
 * call holding its last-seen time and the encoded call, first the live list and then the held
 * calls (retidas_). DefineDiario sets the file, loads it into retidas_, merges an earlier journal
 * and drops calls ChamadasPendentes stored before the end. The visto_ timer rewrites the file
 * while calls are live, so their seen times stay fresh. An empty arquivo_ turns writing off, and
 * avisado_ limits the error notice to one per run of failures.
 */
#include "terminal/live/DiarioLigacoes.h"
#include "calls/ListaChamadas.h"
#include "core/state/Vek.h"
#include "platform/Clock.h"
#include "platform/ErroSistema.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/CabecalhoDiario.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/DiarioDanificado.h"
#include "terminal/live/DiarioInstancia.h"
#include "terminal/live/RegistroChamada.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

constexpr quint32 AssinaturaLigacoes = 0x564C4947;   // "VLIG"
constexpr quint16 VersaoLigacoes = 1;

// One call: when it was last seen alive, then the call.
QByteArray registroVisto(const QDateTime& vistaEm, const TChamada& c)
{
    QByteArray r;
    QDataStream s(&r, QIODevice::WriteOnly);
    // Fixed at Qt_6_0 because le decodes each record with a stream set to the same version; the
    // encoding of the QDateTime depends on it.
    s.setVersion(QDataStream::Qt_6_0);
    s << vistaEm << RegistroChamada(c);
    return r;
}

} // namespace

// Each tick calls Grava with the global list, so the live calls are stamped as seen now. Nothing
// is written while ListaChamadas is null.
TDiarioLigacoes::TDiarioLigacoes()
{
    visto_.setInterval(IntervaloVistoMs);
    connect(&visto_, &QTimer::timeout, this, [this] {
        if (ListaChamadas)
            Grava(*ListaChamadas);
    });
}

TDiarioLigacoes::~TDiarioLigacoes() = default;

TDiarioLigacoes& DiarioLigacoes()
{
    // A function-local static, built at the first call and shared by every caller.
    static TDiarioLigacoes d;
    return d;
}

QString ArquivoDiarioLigacoes()
{
    return ArquivoDiarioInstancia(QStringLiteral("LigacoesEmAndamento"));
}

void TDiarioLigacoes::DefineDiario(const QString& Arquivo, const QString& Anterior)
{
    arquivo_ = Arquivo;
    retidas_.clear();
    avisado_ = false;
    // carrega may clear arquivo_ when the file cannot be opened or set aside. The merge below then
    // does not run, and Anterior is left where it is.
    carrega();
    if (!Anterior.isEmpty() && !arquivo_.isEmpty() && !DiarioVazio(Anterior)) {
        // A journal of an earlier version: its calls join this one's file, then it goes.
        if (le(Anterior) || GuardaDiarioDanificado(Anterior, QStringLiteral("Erro ao ler as ligações em andamento."))) {
            // Anterior is removed only after the merged file is written, so its calls are always
            // in at least one of the two files.
            if (ListaChamadas && grava(*ListaChamadas) && QFile::exists(Anterior))
                QFile::remove(Anterior);
        }
    }
    // Calls the program stored just before it ended are over.
    const auto antes = retidas_.size();
    // For example, with three held calls of which ChamadasPendentes reports one stored before the
    // end, two remain and the file is rewritten without it.
    std::erase_if(retidas_, [](const Retida& r) { return ChamadasPendentes().GuardadaAntes(*r.Chamada); });
    if (retidas_.size() != antes && ListaChamadas)
        grava(*ListaChamadas);
}

void TDiarioLigacoes::Descarta()
{
    retidas_.clear();
    // The timer is stopped as well, so that no later tick rewrites the file from the emptied set.
    visto_.stop();
}

// Appends to retidas_ and never clears it, so reading Anterior adds to the calls of the own file.
// Records read before a bad one stay held.
bool TDiarioLigacoes::le(const QString& Arquivo)
{
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QDataStream s(&f);
    const auto [assinatura, versao] = TCabecalhoDiario::Le(s);
    // The signature and the version must match exactly; a file of any other version counts as
    // damaged.
    bool inteiro = s.status() == QDataStream::Ok && assinatura == AssinaturaLigacoes && versao == VersaoLigacoes;
    while (inteiro && !s.atEnd()) {
        QByteArray r;
        s >> r;
        QDataStream rs(r);
        rs.setVersion(QDataStream::Qt_6_0);
        QDateTime vistaEm;
        QByteArray chamada;
        rs >> vistaEm >> chamada;
        auto c = std::make_unique<TChamada>();
        // A record fails when either stream errs, its seen time is invalid, the call cannot be
        // decoded, or its date or hour is invalid. That ends the reading.
        if (s.status() != QDataStream::Ok || rs.status() != QDataStream::Ok || !vistaEm.isValid()
            || !LeRegistroChamada(chamada, *c) || !c->Data.isValid() || !c->Hora.isValid()) {
            inteiro = false;
            break;
        }
        retidas_.push_back({std::move(c), vistaEm});
    }
    return inteiro;
}

void TDiarioLigacoes::carrega()
{
    // A missing or emptied journal leaves nothing held, and the file stays as it is.
    if (arquivo_.isEmpty() || DiarioVazio(arquivo_) || !QFile::exists(arquivo_))
        return;
    {
        QFile f(arquivo_);
        // A probe open: a file that exists but cannot be opened is reported, and it is never
        // replaced by a write of calls it was not read into.
        if (!f.open(QIODevice::ReadOnly)) {
            AvisaTerminal(QStringLiteral("Erro ao ler as ligações em andamento.\r\nErro: ") + f.errorString());
            arquivo_.clear();   // never written over unread
            return;
        }
    }
    if (le(arquivo_))
        return;
    // Kept aside for a person to look at; the calls that could be read are held.
    if (!GuardaDiarioDanificado(arquivo_, QStringLiteral("Erro ao ler as ligações em andamento."))) {
        arquivo_.clear();
        return;
    }
    // After the damaged file is moved aside, the calls that could be read are written to a fresh
    // file, so they survive another restart.
    if (!retidas_.empty() && ListaChamadas)
        Grava(*ListaChamadas);
}

void TDiarioLigacoes::Grava(const TListaChamadas& Lista)
{
    grava(Lista);
}

bool TDiarioLigacoes::grava(const TListaChamadas& Lista)
{
    // The timer follows the live list, not the file: it runs only while calls are live, even when
    // no journal is set.
    if (Lista.Count() == 0)
        visto_.stop();
    else if (!visto_.isActive())
        visto_.start();
    if (arquivo_.isEmpty())
        return false;
    QString erro;
    // With no live and no held call the file is deleted. A failed delete is reported like a failed
    // write.
    if (Lista.Count() == 0 && retidas_.empty()) {
        if (QFile::exists(arquivo_) && !QFile::remove(arquivo_))
            erro = QStringLiteral("não foi possível apagar ") + arquivo_;
    } else {
        // Every live call gets the same timestamp. Held calls keep their own VistaEm, so their
        // time is not pushed forward.
        const QDateTime agora = Clock::now();
        QSaveFile f(arquivo_);
        bool ok = f.open(QIODevice::WriteOnly);
        if (ok) {
            QDataStream s(&f);
            TCabecalhoDiario::Escreve(s, AssinaturaLigacoes, VersaoLigacoes);
            for (int i = 0; i < Lista.Count(); ++i)
                s << registroVisto(agora, *Lista.PegaChamada(i));
            for (const Retida& r : retidas_)
                s << registroVisto(r.VistaEm, *r.Chamada);
            // A buffered write that fails only when flushed must not replace the file.
            ok = s.status() == QDataStream::Ok && f.flush() && f.commit();
        }
        if (!ok)
            erro = DesisteGravacao(f);
    }
    if (erro.isEmpty()) {
        // A success re-arms the notice for the next failure.
        avisado_ = false;
        return true;
    }
    // Once until a write succeeds again.
    if (!avisado_)
        AvisaTerminal(QStringLiteral("Erro ao guardar as ligações em andamento.\r\nErro: ") + erro);
    avisado_ = true;
    return false;
}

void TDiarioLigacoes::Retem(const TListaChamadas& Lista)
{
    const QDateTime agora = Clock::now();
    // Each call is copied into its own TChamada, so the held set does not depend on the list that
    // is about to be dropped. All the copies share one timestamp.
    for (int i = 0; i < Lista.Count(); ++i)
        retidas_.push_back({std::make_unique<TChamada>(*Lista.PegaChamada(i)), agora});
}

void TDiarioLigacoes::LeituraIniciada()
{
    // Only the calls held at this moment are marked; calls held later wait for the next reading.
    for (Retida& r : retidas_)
        r.Lida = true;
}
