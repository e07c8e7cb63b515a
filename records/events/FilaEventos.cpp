#include "records/events/FilaEventos.h"
#include "records/events/Eventos.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/DiarioDanificado.h"

#include "core/state/Vek.h"
#include "platform/ErrorGuard.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSaveFile>

namespace {

constexpr quint32 AssinaturaDiario = 0x56455650;   // "VEVP"
constexpr quint16 VersaoDiario = 1;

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
    if (falhando_) {
        gravaDiario();   // the retry takes it with the others
        return;
    }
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
        gravaDiario();
        espera_.start(RetentativaMs);
        return;
    }
    espera_.setInterval(EsperaMs);
    if (falhando_ || (!diario_.isEmpty() && QFile::exists(diario_))) {
        falhando_ = false;
        gravaDiario();   // what is left, or nothing
    }
    for (const TEvento& e : lote)
        PublicaEventoSalvo(e);
    if (GanchosEventos().AtualizaJanelas)
        GanchosEventos().AtualizaJanelas();
}

void TFilaEventos::DefineDiario(const QString& Arquivo)
{
    diario_ = Arquivo;
    if (diario_.isEmpty() || !QFile::exists(diario_))
        return;
    QFile f(diario_);
    std::vector<TEvento> lidos;
    bool ok = f.open(QIODevice::ReadOnly);
    if (ok) {
        QDataStream s(&f);
        s.setVersion(QDataStream::Qt_6_0);
        quint32 assinatura = 0;
        quint16 versao = 0;
        quint32 total = 0;
        s >> assinatura >> versao >> total;
        ok = assinatura == AssinaturaDiario && versao == VersaoDiario;
        for (quint32 i = 0; ok && i < total; ++i) {
            TEvento e;
            leEvento(s, e);
            ok = s.status() == QDataStream::Ok;
            if (ok)
                lidos.push_back(e);
        }
        ok = ok && s.atEnd();
    }
    f.close();
    if (!ok) {
        // Kept aside for a person to look at; never written over unread.
        if (!GuardaDiarioDanificado(diario_, QStringLiteral("Erro ao ler os eventos guardados.")))
            diario_.clear();
        return;
    }
    pendentes_.insert(pendentes_.begin(), lidos.begin(), lidos.end());
    if (!pendentes_.empty() && !espera_.isActive())
        espera_.start();
}

void TFilaEventos::Descarta()
{
    pendentes_.clear();
    espera_.stop();
    falhando_ = false;
}

void TFilaEventos::gravaDiario()
{
    if (diario_.isEmpty())
        return;
    if (pendentes_.empty()) {
        QFile::remove(diario_);
        return;
    }
    QSaveFile f(diario_);
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok) {
        QDataStream s(&f);
        s.setVersion(QDataStream::Qt_6_0);
        s << AssinaturaDiario << VersaoDiario << quint32(pendentes_.size());
        for (const TEvento& e : pendentes_)
            escreveEvento(s, e);
        ok = s.status() == QDataStream::Ok && f.flush() && f.commit();
        if (!ok)
            f.cancelWriting();
    }
    if (!ok)
        AvisaTerminal(QStringLiteral("Erro ao guardar os eventos pendentes.\r\nErro: ") + f.errorString());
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
    return QDir(Vek ? Vek->BaseDados : QString()).filePath(QStringLiteral("EventosPendentes.dat"));
}
