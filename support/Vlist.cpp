#include "Vlist.h"

// The lists are templates; this unit pins their instantiations into the library.
template class qValueList<double>;
template class qValueList<std::int32_t>;
