#include "ErrorGuard.h"

#include <new>

QString exceptionMessage(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const VekError& err) {
        return err.message();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Memória insuficiente.");
    } catch (const std::exception& err) {
        return QString::fromUtf8(err.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}
