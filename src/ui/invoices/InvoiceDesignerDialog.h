#pragma once

// "Fatura Dizayn"
