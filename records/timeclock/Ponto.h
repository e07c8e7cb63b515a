#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <QtGlobal>
#include <array>

class TConsultaTipada;
class TXQuery;

// Punch slots of a day, in the order of the PONTOS columns.
enum SlotPonto : int { ENTRADA1 = 0, SAIDA1, ENTRADA2, SAIDA2, EXTRA1, EXTRA2, NumSlotsPonto };
// The column of a slot ("ENTRADA1" ...); empty for anything else.
QString NomeSlotPonto(int Slot);

// Weekday of the time clock: 1 = Sunday to 7 = Saturday (Qt counts Monday = 1).
int DiaSemanaPonto(const QDate& Data);
// "Domingo" ... "Sábado" for 1 to 7; empty for anything else.
QString NomeDiaSemana(int Dia);

// Seconds since midnight; an empty (invalid) time is 0, as the rules count it.
inline int SegundosHora(const QTime& Hora) { return Hora.isValid() ? Hora.msecsSinceStartOfDay() / 1000 : 0; }
// A time of day from seconds, wrapped into one day.
QTime HoraSegundos(int Segundos);

// The cells of a day as the time-clock window and its reports show them: a
// punch "HH:mm:ss" (a slot never punched: empty), a worked time, credit or
// debit "HH:mm:ss", a late or early flag "Sim" / "Não".
QString TextoHoraPonto(const QTime& Hora);
QString TextoSegundosPonto(int Segundos);
QString TextoFlagPonto(bool Valor);

// The working copy of one PONTOS row. Slots are empty when invalid (NULL) or
// 00:00:00; worked time, credit and debit are whole seconds.
struct TPonto {
    qint32 CODIGO = 0;   // 0: not stored yet
    qint32 COD_USUARIO = 0;
    QDate DATA;
    quint8 DIA_SEMANA = 0;
    bool ATRASADO = false;
    bool ADIANTADO = false;
    qint32 TURNO = 0;
    std::array<QTime, NumSlotsPonto> Slots{};
    int TOTAL_DIA = 0;
    int CREDITO = 0;
    int DEBITO = 0;

    bool SlotVazio(int Slot) const { return SegundosHora(Slots[size_t(Slot)]) == 0; }
    // DIA_SEMANA when it is 1 to 7, else the weekday of DATA (Sunday when none).
    int Dia() const;
    bool operator==(const TPonto&) const = default;
};

// One shift. Indices of the weekday arrays: 0 = Sunday to 6 = Saturday.
// Times are seconds since midnight; 0 is "not scheduled".
struct TPontoConf {
    std::array<std::array<int, 7>, 4> HORA{};   // HORA[0] = HORA1 ... HORA[3] = HORA4
    std::array<int, 7> TOTAL{};
    std::array<bool, 7> Trabalha{};
    bool FERIADOS = false;
    int TOLERA_ACIMA = 0;
    int TOLERA_ABAIXO = 0;
    qint32 TURNO = 0;

    // The built-in shift 0: every day 08:00-12:00, 14:00-18:00, total 08:00.
    static TPontoConf Padrao();
    bool operator==(const TPontoConf&) const = default;
};

// Column words of PONTOCONF per weekday index (0 = DOMINGO ... 6 = SABADO).
QString PalavraDiaPontoConf(int Indice);

// Reads the PONTOS row the query stands on; missing columns, NULLs and values
// that do not read as their type keep the defaults.
TPonto LePonto(const TXQuery& Consulta);
// The columns of a PONTOS row in the order LePontoColunas reads them.
extern const QString ColunasPonto;
// The same reading by column number, from a query that selects ColunasPonto,
// for passes over many rows.
TPonto LePontoColunas(const TConsultaTipada& Consulta);
// Reads the PONTOCONF row the query stands on, the same way.
TPontoConf LePontoConf(const TXQuery& Consulta);
// A time as it is stored: NULL when empty-invalid, whole seconds otherwise.
QVariant ValorHora(const QTime& Hora);
QVariant ValorSegundos(int Segundos);
