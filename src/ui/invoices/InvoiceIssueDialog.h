#pragma once

// "Fatura Kesme"
