#pragma once

namespace zozir {
} // namespace zozir
