#include "records/events/FilaEventos.h"
#include "records/events/Eventos.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/DiarioDanificado.h"
#include "terminal/live/DiarioInstancia.h"

#include "core/state/Vek.h"
#include "platform/ErroSistema.h"
#include "platform/ErrorGuard.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSaveFile>

namespace {

constexpr quint32 AssinaturaDiario = 0x56455650;   // "VEVP"
// 1: a count, then the events; 2: the events one record each, appended.
constexpr quint16 VersaoDiario = 2;

void escreveEvento(QDataStream& s, const TEvento& e)
{
    s << e.RAMAL << e.RAMALA << e.TIPO << e.DESCRICAO << e.USUARIO << e.RFID << e.NUMERO << e.DATA << e.HORA
      << e.RAMAL_LOG << e.RAMALA_LOG;
}

void leEvento(QDataStream& s, TEvento& e)
{
    s >> e.RAMAL >> e.RAMALA >> e.TIPO >> e.DESCRICAO >> e.USUARIO >> e.RFID >> e.NUMERO >> e.DATA >> e.HORA
        >> e.RAMAL_LOG >> e.RAMALA_LOG;
}

QByteArray cabecalhoEventos()
{
    QByteArray c;
    QDataStream s(&c, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s << AssinaturaDiario << VersaoDiario;
    return c;
}

// One event as a record of its own, so that a record cut short by a kill
// hides none before it.
QByteArray registroEvento(const TEvento& e)
{
    QByteArray r;
    {
        QDataStream s(&r, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_0);
        escreveEvento(s, e);
    }
    QByteArray bloco;
    QDataStream s(&bloco, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s << r;
    return bloco;
}

// The events of a journal. Inteiro false when it is damaged; the events read
// before the damage are kept all the same.
std::vector<TEvento> leDiarioEventos(QFile& f, bool& Inteiro)
{
    std::vector<TEvento> lidos;
    QDataStream s(&f);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 assinatura = 0;
    quint16 versao = 0;
    s >> assinatura >> versao;
    Inteiro = false;
    if (assinatura == AssinaturaDiario && versao == 1) {
        quint32 total = 0;
        s >> total;
        bool ok = true;
        for (quint32 i = 0; ok && i < total; ++i) {
            TEvento e;
            leEvento(s, e);
            ok = s.status() == QDataStream::Ok;
            if (ok)
                lidos.push_back(e);
        }
        Inteiro = ok && s.atEnd();
    } else if (assinatura == AssinaturaDiario && versao == VersaoDiario && s.status() == QDataStream::Ok) {
        Inteiro = true;
        while (!s.atEnd()) {
            QByteArray r;
            s >> r;
            QDataStream rs(r);
            rs.setVersion(QDataStream::Qt_6_0);
            TEvento e;
            leEvento(rs, e);
            if (s.status() != QDataStream::Ok || rs.status() != QDataStream::Ok) {
                Inteiro = false;
                break;
            }
            lidos.push_back(e);
        }
    }
    return lidos;
}

} // namespace

TFilaEventos::TFilaEventos(QObject* parent) : QObject(parent)
{
    espera_.setSingleShot(true);
    espera_.setInterval(EsperaMs);
    connect(&espera_, &QTimer::timeout, this, &TFilaEventos::Descarrega);
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &TFilaEventos::Descarrega);
}

TFilaEventos::~TFilaEventos()
{
    Descarrega();
}

void TFilaEventos::Acrescenta(const TEvento& e)
{
    pendentes_.push_back(e);
    // In the journal before anything else: a program killed now keeps it.
    acrescentaDiario(e);
    if (falhando_)
        return;   // the retry takes it with the others
    if (int(pendentes_.size()) >= MaximoLote)
        Descarrega();
    else if (!espera_.isActive())
        espera_.start();
}

void TFilaEventos::Descarrega()
{
    espera_.stop();
    if (pendentes_.empty())
        return;
    // Taken out first: what the hooks below read or queue starts a new batch.
    std::vector<TEvento> lote;
    lote.swap(pendentes_);
    QString erro;
    try {
        InsereEventos(lote);
    } catch (...) {
        erro = exceptionMessage(std::current_exception());
    }
    if (!erro.isEmpty()) {
        // Kept, older than anything queued meanwhile, until the database takes it.
        pendentes_.insert(pendentes_.begin(), std::make_move_iterator(lote.begin()),
                          std::make_move_iterator(lote.end()));
        if (!falhando_)
            AvisaTerminal(QStringLiteral("Erro ao Salvar a Evento. Erro: ") + erro
                          + QStringLiteral("\r\nOs eventos ficam guardados e serão salvos quando o banco voltar."));
        falhando_ = true;
        if (!noDiario_)
            gravaDiario();
        espera_.start(RetentativaMs);
        return;
    }
    espera_.setInterval(EsperaMs);
    falhando_ = false;
    gravaDiario();   // what is left, or nothing
    for (const TEvento& e : lote)
        PublicaEventoSalvo(e);
    if (GanchosEventos().AtualizaJanelas)
        GanchosEventos().AtualizaJanelas();
}

void TFilaEventos::DefineDiario(const QString& Arquivo, const QString& Anterior)
{
    diario_ = Arquivo;
    noDiario_ = false;
    if (!diario_.isEmpty() && !DiarioVazio(diario_) && QFile::exists(diario_) && !carrega(diario_))
        return;
    if (!diario_.isEmpty() && !Anterior.isEmpty() && !DiarioVazio(Anterior) && carrega(Anterior)) {
        // Gone only once its events are in this instance's journal.
        if (gravaDiario() && QFile::exists(Anterior))
            QFile::remove(Anterior);
        return;
    }
    if (!pendentes_.empty())
        gravaDiario();
}

bool TFilaEventos::carrega(const QString& Arquivo)
{
    QFile f(Arquivo);
    bool inteiro = false;
    std::vector<TEvento> lidos;
    if (f.open(QIODevice::ReadOnly))
        lidos = leDiarioEventos(f, inteiro);
    f.close();
    if (!inteiro) {
        // Kept aside for a person to look at (copied when some events could
        // be read: they are written back); never written over unread.
        const bool guardado = GuardaDiarioDanificado(Arquivo, QStringLiteral("Erro ao ler os eventos guardados."),
                                                     !lidos.empty());
        if (lidos.empty()) {
            if (!guardado && Arquivo == diario_)
                diario_.clear();
            return false;
        }
    }
    pendentes_.insert(pendentes_.begin(), lidos.begin(), lidos.end());
    if (!pendentes_.empty() && !espera_.isActive())
        espera_.start();
    if (!inteiro && Arquivo == diario_)
        gravaDiario();
    return true;
}

void TFilaEventos::Descarta()
{
    pendentes_.clear();
    espera_.stop();
    falhando_ = false;
}

void TFilaEventos::acrescentaDiario(const TEvento& e)
{
    if (diario_.isEmpty())
        return;
    if (!noDiario_ && !pendentes_.empty() && pendentes_.size() > 1) {
        gravaDiario();   // the file lacks older ones: written whole
        return;
    }
    const QByteArray registro = registroEvento(e);
    QFile f(diario_);
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Append);
    const qint64 antes = ok ? f.size() : 0;
    if (ok && antes == 0) {
        const QByteArray c = cabecalhoEventos();
        ok = f.write(c) == c.size();
    }
    // Written to the system at once: a program killed right after loses nothing.
    ok = ok && f.write(registro) == registro.size() && f.flush();
    if (ok) {
        noDiario_ = true;
        avisadoDiario_ = false;
        return;
    }
    // A cut record would hide the ones after it (a full disk): the file goes
    // back to what it held, and is written anew.
    if (f.isOpen()) {
        f.resize(antes);
        f.close();
        if (antes == 0)
            f.remove();
    }
    gravaDiario();
}

bool TFilaEventos::gravaDiario()
{
    if (diario_.isEmpty())
        return false;
    if (pendentes_.empty()) {
        noDiario_ = true;
        if (QFile::exists(diario_) && !QFile::remove(diario_)) {
            avisaDiario(QStringLiteral("não foi possível apagar ") + diario_);
            return false;
        }
        return true;
    }
    QSaveFile f(diario_);
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok) {
        QByteArray tudo = cabecalhoEventos();
        for (const TEvento& e : pendentes_)
            tudo += registroEvento(e);
        ok = f.write(tudo) == tudo.size() && f.flush() && f.commit();
    }
    noDiario_ = ok;
    if (!ok) {
        avisaDiario(DesisteGravacao(f));
        return false;
    }
    avisadoDiario_ = false;
    return true;
}

void TFilaEventos::avisaDiario(const QString& erro)
{
    // Once until a write succeeds again.
    if (!avisadoDiario_)
        AvisaTerminal(QStringLiteral("Erro ao guardar os eventos pendentes.\r\nErro: ") + erro);
    avisadoDiario_ = true;
}

namespace {
QPointer<TFilaEventos>& filaDaAplicacao()
{
    static QPointer<TFilaEventos> fila;
    return fila;
}
} // namespace

TFilaEventos* FilaEventos()
{
    QPointer<TFilaEventos>& fila = filaDaAplicacao();
    if (!fila && QCoreApplication::instance())
        fila = new TFilaEventos(QCoreApplication::instance());
    return fila;
}

void DescarregaFilaEventos()
{
    if (TFilaEventos* f = filaDaAplicacao())
        f->Descarrega();
}

QString ArquivoEventosPendentes()
{
    return ArquivoDiarioInstancia(QStringLiteral("EventosPendentes"));
}
